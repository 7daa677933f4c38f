/*
 * Slides a rect transform by its anchored position, blending from the outer offset to rest;
 * m_offset shifts both ends of the path.
 */
#include "ui/WzUIMovOnEnable.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SmoothDamp.h"
#include "platform/ui/RectTransform.h"

void WzUIMovOnEnable::Awake()
{
    if (!m_rectTM) {
        m_rectTM = GetComponent<RectTransform>();
    }
    // The rest position is captured once, before OnEnable moves the object away from it.
    if (m_firstTime && m_rectTM) {
        m_firstTime = false;
        m_orgPos = m_rectTM->GetAnchoredPosition();
    }
}

void WzUIMovOnEnable::Place(Vector2 position)
{
    if (RectTransform* rt = m_rectTM.Get()) {
        rt->SetAnchoredPosition(position);
    }
}

void WzUIMovOnEnable::OnEnable()
{
    m_timer = -m_delayTimer;
    Place(m_orgPos + m_offset + m_offsetOut);
    m_factor = 0;
    m_factorVel = 0;
    m_desiredFactor = 1;
}

void WzUIMovOnEnable::Update()
{
    if (m_timer >= 0) {
        m_factor = SmoothDamp(m_factor, m_desiredFactor, m_factorVel, m_speedFactor);
        Place(m_orgPos + m_offset + m_offsetOut * (1 - m_factor));
    }
    m_timer += Clock::DeltaTime() * m_speedFactor * 2.5f;
    // The factor is also 0 at the start of a slide-in, so the target must be 0 as well before the
    // object is switched off.
    if (m_desiredFactor <= 0.001f && m_factor <= 0.01f) {
        GetGameObject().SetActive(false);
    }
}

void WzUIMovOnEnable::Activate(Vector2 offset)
{
    // Switching an active object off first makes it pass through OnEnable again, which restarts
    // the slide.
    if (GetGameObject().IsActiveSelf()) {
        GetGameObject().SetActive(false);
    }
    GetGameObject().SetActive(true);
    m_offset = offset;
}
