#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector.h"

// Slides its object in from an offset every time it is enabled (local position), after a delay.
class WzMovOnEnable : public Component {
public:
    float m_delayTimer { 0 };
    float m_timer { 0 };
    float m_speedFactor { 1 };
    bool m_firstTime { true };
    Vector3 m_orgPos { };
    Vector3 m_offsetOut { };
    float m_factor { 0 };
    float m_factorVel { 0 };
    float m_desiredFactor { 1 };

    // Slides back out, then deactivates the object.
    void SetOut() { m_desiredFactor = 0; }

protected:
    void OnEnable() override;
    void Update() override;
};
