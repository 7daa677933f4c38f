#pragma once
#include "platform/runtime/Component.h"

// The wobble and haptic a button plays when the ad it offers is not available: four and a half
// oscillations in one second about the view axis, with an amplitude of AMPLITUDE degrees that
// decays linearly to nothing.
class BuyButtonBehavior final : public Component {
public:
    static constexpr float AMPLITUDE = 17.5f;
    static constexpr float IDLE_TIMER = 10.0f;

    // Only while its object is active.
    void StartBehaviour();
    float Timer() const { return m_timer; }

protected:
    void Awake() override;
    void Update() override;

private:
    float m_timer { IDLE_TIMER };
};
