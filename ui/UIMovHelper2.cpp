/*
 * Slides the element between home and hidden positions by a damped factor, stepping itself each
 * frame. Awake captures both positions before Update uses them.
 */
#include "ui/UIMovHelper2.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/SmoothDamp.h"

void UIMovHelper2::SetUpOnce()
{
    if (m_bSetUp) {
        return;
    }
    m_bSetUp = true;
    m_vOrgPosition = GetTransform().localPosition;
    m_vOrgHidePosition = m_vOrgPosition;
    // The parent test accepts only a direct child, whose local position is a plain offset from
    // this element.
    if (Transform* marker = GetTransform().Find("markerOut"); marker && marker->GetParent() == &GetTransform()) {
        m_vOrgHidePosition = m_vOrgPosition + marker->localPosition;
    }
}

void UIMovHelper2::Reset()
{
    SetUpOnce();
    m_fTransitionFactor = 0;
    m_fVelocity = 0;
    GetTransform().localPosition = m_vOrgHidePosition;
}

void UIMovHelper2::Update()
{
    m_fTransitionFactor = SmoothDamp(m_fTransitionFactor, m_bHide ? 0.f : 1.f, m_fVelocity, m_fSmoothDampTime);
    // Factor 1 is home and 0 is hidden: with home x 0, hidden x 400 and factor 0.25, x is 300.
    GetTransform().localPosition = m_vOrgPosition + (m_vOrgHidePosition - m_vOrgPosition) * (1 - m_fTransitionFactor);
}
