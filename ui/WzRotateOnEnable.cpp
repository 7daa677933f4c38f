/*
 * Turns the object from edge-on at 90 degrees to flat while the timer runs from 0 to 1.
 */
#include "ui/WzRotateOnEnable.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"

void WzRotateOnEnable::OnEnable()
{
    m_timer = -m_delayTimer;
    GetTransform().localEulerAngles.x = 90;
    GetTransform().localScale = { 0, 0, 0 };
}

void WzRotateOnEnable::Update()
{
    GetTransform().localEulerAngles.x = (1 - Mathf::Clamp01(m_timer)) * 90.f;
    // Scale 0 hides the object during the delay, when the timer is negative.
    if (m_timer >= 0.01f) {
        GetTransform().localScale = { 1, 1, 1 };
    }
    m_timer += Clock::DeltaTime() * m_speedFactor * 2.5f;
}
