/*
 * Records the item's transforms and resting scale in SetUp, then each frame applies the list's
 * scale factor to that resting scale and runs the selection timer.
 */
#include "ui/UISnapItem.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

void UISnapItem::SetUp(bool editor)
{
    PreSet::SetUp(editor);
    m_rectTM = GetComponent<RectTransform>();
    m_TM = &GetTransform();
    m_orgScale = GetTransform().localScale;
}

void UISnapItem::Update()
{
    if (m_scaleFactor != 1 && m_TM) {
        m_TM->localScale = m_orgScale * m_scaleFactor;
    }
    m_timeSinceSelected = m_isCurrItem ? m_timeSinceSelected + Clock::DeltaTime() : 0.f;
}
