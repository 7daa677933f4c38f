/*
 * Recomputes the list's width every frame from the holder's current size, and does nothing while
 * either rectangle is absent.
 */
#include "ui/UIListAutoResize.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

void UIListAutoResize::Awake()
{
    if (!m_rect) {
        m_rect = GetComponent<RectTransform>();
    }
}

void UIListAutoResize::Update()
{
    RectTransform* rect = m_rect.Get();
    RectTransform* holder = m_holderList.Get();
    if (!rect || !holder) {
        return;
    }
    // With an item size of 200 and an extra of 50, content 900 wide gives 750, while 500 gives 350
    // and is raised to 450.
    const float width = std::max(m_minWidth, holder->GetSize().x - m_fItemSize + m_fExtra);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
}
