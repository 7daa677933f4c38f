/*
 * Multiplies the resting scale by an elastic curve of the timer, which starts below zero when
 * there is a delay.
 */
#include "ui/WzScaleOnEnable.h"

#include "core/Math.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"

void WzScaleOnEnable::Awake() { m_orgScale = GetTransform().localScale; }

void WzScaleOnEnable::OnEnable()
{
    // A negative delay counts as none.
    m_timer = m_delayTimer >= 0 ? -m_delayTimer : 0.f;
    GetTransform().localScale = { 0, 0, 0 };
}

void WzScaleOnEnable::Update()
{
    GetTransform().localScale = m_orgScale * (Math::ScaleHandler2(true, m_timer, m_scaleAmp) * m_factor);
    m_timer += Clock::DeltaTime();
}
