/*
 * Plays a one-second wobble on request: the component stays disabled until StartBehaviour enables
 * it with the timer at zero, and Update disables it again once the timer has reached one second.
 */
#include "ads/BuyButtonBehavior.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/device/Haptics.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"

void BuyButtonBehavior::Awake() { SetEnabled(false); }

void BuyButtonBehavior::StartBehaviour()
{
    if (!GetGameObject().IsActiveInHierarchy()) {
        return;
    }
    SetEnabled(true);
    m_timer = 0;
    Haptics::Failure();
}

void BuyButtonBehavior::Update()
{
    const float t = std::min(m_timer, 1.0f);
    Transform& transform = GetTransform();
    // Halfway, at t = 0.5, this gives 0.5 * 17.5 * sin(4.5 pi) = 8.75 degrees.
    transform.localEulerAngles.z = (1 - t) * AMPLITUDE * std::sin(t * std::numbers::pi_v<float> * 9);
    m_timer += Clock::DeltaTime();
    if (t >= 1) {
        SetEnabled(false);
        transform.localEulerAngles.z = 0;
    }
}
