#pragma once
#include <vector>

#include "framework/WzOnValidate.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class EffectParticles;
class Transform;

// A burst made of the particle systems below its object. Playing places and activates it; when
// every system has finished it clears and deactivates itself.
class CombineEffect : public WzOnValidate {
public:
    void Play();
    void Play(Vector3 pos, Transform* followObj);
    void Stop(bool reset);
    bool IsPlaying() const { return m_isPlaying; }
    bool IsAnyParticlePlaying() const;

    // Collects the particle systems below the object (inactive ones too).
    void CollectParticles();

protected:
    void Awake() override;
    void Update() override;

private:
    void Place();
    void ResetMe();
    void StartParticles();

    bool m_isPlaying { false };
    std::vector<Handle<EffectParticles>> m_particles;
    Handle<GameObject> m_followObj;
    Vector3 m_offsetPos { };
};
