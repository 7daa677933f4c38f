/*
 * Blends a factor from 0 (fully offset) to 1 (at rest); SetOut reverses the target.
 */
#include "ui/WzMovOnEnable.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SmoothDamp.h"

void WzMovOnEnable::OnEnable()
{
    // Taken on the first enable only, since later the object may still stand at its offset.
    if (m_firstTime) {
        m_firstTime = false;
        m_orgPos = GetTransform().localPosition;
    }
    m_timer = -m_delayTimer;
    GetTransform().localPosition = m_orgPos + m_offsetOut;
    m_factor = 0;
    m_factorVel = 0;
    m_desiredFactor = 1;
}

void WzMovOnEnable::Update()
{
    if (m_timer >= 0) {
        m_factor = SmoothDamp(m_factor, m_desiredFactor, m_factorVel, m_speedFactor);
        GetTransform().localPosition = m_orgPos + m_offsetOut * (1 - m_factor);
    }
    m_timer += Clock::DeltaTime() * m_speedFactor * 2.5f;
    // The target is tested too, because the factor is also 0 as a slide-in begins.
    if (m_desiredFactor <= 0.001f && m_factor <= 0.01f) {
        GetGameObject().SetActive(false);
    }
}
