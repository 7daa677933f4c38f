#pragma once
#include <vector>

#include "platform/render/ParticleEmitter.h"
#include "platform/runtime/Component.h"

class Renderer;

enum class ParticleStop {
    Emitting,           // particles already out finish their lives
    EmittingAndClear,   // and disappear at once
};

// A particle emitter on a GameObject: it emits at its object's world position, steps with the
// scaled frame time (after every per-frame hook, so it follows objects moved this frame) and is
// drawn by whoever draws the layer it belongs to (DrawAll, or Draw from a canvas).
class ParticleSystem : public Component {
public:
    ParticleSystem();
    explicit ParticleSystem(ParticleSettings settings);
    ~ParticleSystem() override;

    void SetSettings(ParticleSettings settings) { m_emitter.SetSettings(std::move(settings)); }
    const ParticleSettings& GetSettings() const { return m_emitter.GetSettings(); }
    ParticleEmitter& GetEmitter() { return m_emitter; }
    const ParticleEmitter& GetEmitter() const { return m_emitter; }

    // Starts emitting at the object's current position; nothing while already emitting.
    void Play();
    void Stop(ParticleStop behavior = ParticleStop::Emitting);
    void Clear();
    // True while emitting or while any particle is alive.
    bool IsPlaying() const { return m_emitter.IsPlaying(); }
    int GetParticleCount() const { return m_emitter.GetParticleCount(); }

    bool playOnEnable { false };
    bool useUnscaledTime { false };
    int sortingOrder { 0 };

    // `worldToScreen` maps world units to output pixels (Camera::Main().WorldToScreenMatrix()).
    void Draw(Renderer& renderer, const Affine2D& worldToScreen) const;
    // Every live system on an active object, in sorting order (ties keep creation order).
    static void DrawAll(Renderer& renderer, const Affine2D& worldToScreen);
    static int GetLiveCount() { return int(Registry().size()); }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    static std::vector<ParticleSystem*>& Registry();
    void FollowTransform();

    ParticleEmitter m_emitter;
};
