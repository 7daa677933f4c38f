/*
 * Turns the clock into a decaying z rotation, restarting on enable and after each cycle.
 */
#include "cash/PPBarBehaviour.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"

void PPBarBehaviour::OnEnable()
{
    m_timer = 0;
    GetTransform().localEulerAngles = { 0, 0, 0 };
}

void PPBarBehaviour::Update()
{
    m_timer += Clock::DeltaTime();
    const float t = std::min(m_timer * 0.5f, 1.f);
    Vector3& rotation = GetTransform().localEulerAngles;
    // At 0.4 s t is 0.2, so the sine is -1 and the angle -4 degrees; at t = 1 the factor is 0,
    // which gives the rest.
    rotation.z = (1.f - t) * AMPLITUDE_DEGREES * std::sin(t * 3.14159265f * 7.5f);
    if (m_timer >= CYCLE_SECONDS) {
        m_timer = 0;
    }
}
