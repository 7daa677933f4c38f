#include "ui/UIScalable.h"

#include <memory>

#include "platform/render/Sprite.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/UiImage.h"

void UIScalable::Start()
{
    if (m_started) {
        return;
    }
    m_started = true;
    UiImage* image = GetComponent<UiImage>();
    if (!image || !image->GetActiveSprite()) {
        return;
    }
    // A new sprite over the same texture region; the old one may be shared by other images.
    auto sliced = std::make_shared<Sprite>(*image->GetActiveSprite());
    sliced->border = { m_border[0], m_border[1], m_border[2], m_border[3] };
    sliced->pivot = { 0.5f, 0.5f };
    sliced->pixelsPerUnit = PIXELS_PER_UNIT;
    sliced->extrude = EXTRUDE;
    sliced->fullRectMesh = true;
    if (image->GetOverrideSprite()) {
        image->SetOverrideSprite(std::move(sliced));
    } else {
        image->SetSprite(std::move(sliced));
    }
}
