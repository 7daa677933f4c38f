/*
 * Moves the element each frame by easing a running timer into an x offset from the anchor saved in
 * Awake.
 */
#include "ui/UILightEffect.h"

#include "core/Math.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

void UILightEffect::Awake()
{
    if (!m_rectTM) {
        m_rectTM = GetComponent<RectTransform>();
    }
    if (RectTransform* rt = m_rectTM.Get()) {
        m_orgAnchor = rt->GetAnchoredPosition();
    }
}

void UILightEffect::Update()
{
    const float a = Math::SmoothStep(m_timer);
    m_timer += Clock::DeltaTime() * m_speed;
    if (RectTransform* rt = m_rectTM.Get()) {
        // With the range -300 to 300, an eased value of 0.5 lands exactly on the saved anchor; y
        // never changes.
        rt->SetAnchoredPosition({ m_orgAnchor.x + m_range.x + (m_range.y - m_range.x) * a, m_orgAnchor.y });
    }
    if (m_timer >= 1.1f) {
        m_timer = 0;
    }
}
