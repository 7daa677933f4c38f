/*
 * Applies the elastic curve in LateUpdate, then advances the timer by the fixed step, so its speed
 * follows the frame rate rather than elapsed time.
 */
#include "ui/WzScaleOnEnableIgnoreTimeScale.h"

#include <limits>

#include "core/CombineEffect.h"
#include "core/Math.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"

void WzScaleOnEnableIgnoreTimeScale::Awake() { m_orgScale = GetTransform().localScale; }

void WzScaleOnEnableIgnoreTimeScale::OnEnable()
{
    m_timer = -m_delayTimer;
    GetTransform().localScale = { 0, 0, 0 };
}

void WzScaleOnEnableIgnoreTimeScale::LateUpdate()
{
    GetTransform().localScale = m_orgScale * Math::ScaleHandler2(true, m_timer, m_scaleAmp);
    const float before = m_timer;
    m_timer += Clock::FixedDeltaTime();
    constexpr float SMALLEST = std::numeric_limits<float>::denorm_min();
    // True only on the update that carries the timer above zero; without a delay that is the first
    // one.
    if (before <= SMALLEST && m_timer > SMALLEST) {
        if (CombineEffect* effect = m_effect.Get()) {
            effect->Play();
        }
    }
}
