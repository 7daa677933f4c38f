/*
 * Widens x and narrows y by the same amount, following a squared sine that fades.
 */
#include "ui/WzShake.h"

#include <cmath>

#include "platform/runtime/Clock.h"

void WzShake::Shake(float lvl)
{
    m_lvlFactor = lvl;
    m_timer = 0;
    m_magnitube = SHAKE_MAGNITUBE;
}

Vector3 WzShake::OnUpdate()
{
    if (m_magnitube <= 0) {
        return { 1, 1, 1 };
    }
    const float dt = Clock::DeltaTime();
    m_timer += dt;
    m_magnitube -= SHAKE_MAGNITUBE_LOSS * dt;
    const float s = std::sin(m_timer * 2 * Mathf::PI / SHAKE_PERIOD);
    // Squaring gives a bulge every 0.3 s; at level 1 it stays below 0.4 * 0.5 = 0.2.
    const float a = 0.4f * m_lvlFactor * m_magnitube * s * s;
    return { 1 + a, 1 - a, 1 };
}
