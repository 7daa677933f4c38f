#pragma once
#include "platform/runtime/Component.h"

// The cash bar's call for attention: every 3 seconds it shakes about z with an amplitude that dies
// from 5 degrees to nothing in 2 seconds, then rests for 1.
class PPBarBehaviour : public Component {
public:
    static constexpr float CYCLE_SECONDS = 3.f;
    static constexpr float AMPLITUDE_DEGREES = 5.f;

    float m_timer { 0 };

protected:
    void OnEnable() override;
    void Update() override;
};
