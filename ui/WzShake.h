#pragma once
#include "platform/runtime/Vector.h"

// A squash-and-stretch that dies out after a second; the owner applies the scale it answers.
class WzShake {
public:
    static constexpr float SHAKE_MAGNITUBE = 0.5f;
    static constexpr float SHAKE_MAGNITUBE_LOSS = 0.5f;
    static constexpr float SHAKE_PERIOD = 0.6f;

    float m_timer { 0 };
    float m_magnitube { 0 };
    float m_lvlFactor { 1 };

    void Shake(float lvl);
    // The scale for this frame, (1, 1, 1) once the shake has died out.
    Vector3 OnUpdate();
};
