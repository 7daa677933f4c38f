#pragma once
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Graphic.h"

// A particle system drawn on the canvas it sits under: the emitter follows the object's world
// position, particles live in world space and are drawn through the canvas's world-to-screen map.
class EffectParticles final : public Graphic {
public:
    explicit EffectParticles(ParticleSettings settings = { }) : m_emitter(std::move(settings)) { }

    void Play();
    void Stop() { m_emitter.Stop(); }
    void Clear() { m_emitter.Clear(); }
    void Emit(int count);
    bool IsPlaying() const { return m_emitter.IsPlaying(); }
    int GetParticleCount() const { return m_emitter.GetParticleCount(); }
    ParticleEmitter& GetEmitter() { return m_emitter; }

protected:
    void OnGraphicAwake() override { SetRaycastTarget(false); }
    void Update() override;
    void OnDraw(const UiDrawContext& context, Color color) override;

private:
    void Follow();

    ParticleEmitter m_emitter;
};
