/*
 * Blends the element between its home and hidden positions by a factor that is damped towards 1
 * when shown and 0 when hidden. Both entry points run SetUpOnce first, so they also work before
 * Awake.
 */
#include "ui/UIMovHelper.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/SmoothDamp.h"

void UIMovHelper::SetUpOnce()
{
    if (m_bSetUp) {
        return;
    }
    m_bSetUp = true;
    // Captured once only: after ResetMe the element stands at its hidden place, and a second
    // capture would take that as home.
    m_vOrgPosition = GetTransform().localPosition;
    m_vOrgHidePosition = m_vOrgPosition;
    for (const auto& child : GetGameObject().Children()) {
        if (child->GetName() == "markerOut") {
            m_vOrgHidePosition = m_vOrgPosition + child->GetTransform().localPosition;
            break;
        }
    }
}

Vector3 UIMovHelper::HiddenPosition() const
{
    // The direction scales the whole hidden position, not just the marker's offset: x 500 with
    // direction -1 becomes -500.
    return { m_vOrgHidePosition.x * m_dir.x, m_vOrgHidePosition.y * m_dir.y, m_vOrgHidePosition.z * m_dir.z };
}

void UIMovHelper::ResetMe()
{
    SetUpOnce();
    m_fTransitionFactor = 0;
    m_fVelocity = 0;
    GetTransform().localPosition = HiddenPosition();
}

void UIMovHelper::OnUpdate()
{
    SetUpOnce();
    m_fTransitionFactor = SmoothDamp(m_fTransitionFactor, m_bHide ? 0.f : 1.f, m_fVelocity, m_fSmoothDampTime);
    const Vector3 hidden = HiddenPosition();
    GetTransform().localPosition = m_vOrgPosition + (hidden - m_vOrgPosition) * (1 - m_fTransitionFactor);
}
