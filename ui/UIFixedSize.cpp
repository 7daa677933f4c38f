/*
 * Fits an image's scale to the proportions of a newly set sprite. Awake records the authored scale
 * and sprite first, so UpdateSize leaves the element alone until another sprite appears.
 */
#include "ui/UIFixedSize.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

void UIFixedSize::Awake()
{
    m_image = GetComponent<UiImage>();
    m_transform = GetComponent<RectTransform>();
    m_vOrgScale = GetTransform().localScale;
    if (UiImage* image = m_image.Get()) {
        m_overrideSprite = image->GetActiveSprite();
    }
}

void UIFixedSize::UpdateSize()
{
    UiImage* image = m_image.Get();
    if (!image) {
        return;
    }
    const std::shared_ptr<Sprite>& shown = image->GetActiveSprite();
    if (!shown || shown == m_overrideSprite) {
        return;
    }
    m_overrideSprite = shown;
    const float w = shown->PixelWidth();
    const float h = shown->PixelHeight();
    if (w <= 0 || h <= 0) {
        return;
    }
    // A 200 by 100 sprite halves y, and a 50 by 100 one halves x. The factors apply to the
    // authored scale, so repeated swaps do not add up.
    GetTransform().localScale = { (w > h ? 1.f : w / h) * m_vOrgScale.x, (w > h ? h / w : 1.f) * m_vOrgScale.y, m_vOrgScale.z };
}
