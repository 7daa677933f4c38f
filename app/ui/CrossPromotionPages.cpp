/*
 * Builds the promotion popup and the small corner banner. One helper makes the video area for
 * both, a button with a raw image inside, and each builder then adds a stream player to the
 * image's object and points it at that image. The page components go on after their children exist
 * and are then given the player and the other parts they use.
 */
#include "app/ui/CrossPromotionPages.h"

#include "app/ui/PageKit.h"
#include "crosspromo/views/UIWzCrossPromotion.h"
#include "crosspromo/views/UIWzCrossPromotionBanner.h"
#include "crosspromo/views/WzStreamVideo.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupWidgets.h"

namespace {

// The promotion videos are 16:9.
constexpr Vector2 BANNER_SIZE { 336, 189 };
constexpr float BANNER_MARGIN = 36;
constexpr Vector2 PREVIEW_SIZE { 720, 405 };

// A video area that is a button: the button's face frames the picture, a tap on it is the click.
RawImage* VideoButton(Transform& parent, const char* name, Vector2 size, Vector2 anchor, Vector2 position, Color frame, float radius)
{
    Button* button = UiFactory::CreateButton(name, parent, "", frame, PageKit::INK, 10, radius);
    button->GetComponent<RectTransform>()->Place(anchor, size, position);
    // The button comes with a text child that has nothing to say here; it is switched off, and the
    // check covers a button made without one.
    if (Transform* text = button->GetTransform().Find("Text")) {
        text->GetGameObject().SetActive(false);
    }
    GameObject* picture = UiFactory::CreateRect("VideoFrame", button->GetTransform());
    // An inset of 8 on each side leaves the button's face visible as a rim. For the 720 by 405
    // preview the picture itself is 704 by 389.
    picture->GetComponent<RectTransform>()->Stretch(8, 8, 8, 8);
    RawImage* image = picture->AddComponent<RawImage>();
    image->SetColor(Color::FromRgb(0x10132E));
    // The picture covers most of the button, so it must let taps through for the button below to
    // get them.
    image->SetRaycastTarget(false);
    return image;
}

void BuildPopup(Transform& handler)
{
    using Look = PopupWidgets::ButtonLook;
    GameObject* page = PopupWidgets::CreatePage("UIWzCrossPromotion", handler);
    PopupWidgets::CreateDarkPanel(*page, true);
    Transform& card = PopupWidgets::CreateCard("Panel", page->GetTransform(), { 900, 1060 })->GetTransform();
    PopupWidgets::CreateLabel("TitleText", card, "TRY THIS GAME", PopupStyle::TITLE_SIZE, PopupStyle::INK, { 0.5f, 1 }, { 820, 110 },
        { 0, -50 }, true);
    RichText* name = PopupWidgets::CreateLabel("NameText", card, "", PopupStyle::MESSAGE_SIZE, PopupStyle::INK_SOFT, { 0.5f, 1 },
        { 800, 80 }, { 0, -160 }, false);
    RawImage* frame = VideoButton(card, "CrossPromotion", PREVIEW_SIZE, { 0.5f, 1 }, { 0, -260 }, PopupStyle::CARD_BORDER, 36);
    WzStreamVideo* video = frame->GetGameObject().AddComponent<WzStreamVideo>();
    video->m_frameImage = frame;
    PopupWidgets::CreateButton("DownloadButton", card, "PLAY FREE", Look::Primary, { 0.5f, 0 }, { 620, 150 }, { 0, 210 });
    PopupWidgets::CreateButton("ExitButton", card, "LATER", Look::Secondary, { 0.5f, 0 }, { 420, 120 }, { 0, 60 });

    auto* popup = page->AddComponent<UIWzCrossPromotion>();
    popup->m_nameText = name;
    popup->m_video = video;
}

void BuildBanner(Transform& handler)
{
    GameObject& page = PageKit::MakePageObject(handler, "UIWzCrossPromotionBanner", false);
    Transform& t = page.GetTransform();
    // Zero-sized points where the banner's centre sits in each corner, in POS order.
    const Vector2 corners[] = { { 0, 1 }, { 0, 0 }, { 1, 0 }, { 1, 1 } };
    // The index ties each corner to the marker name at the same place, so the two arrays have to
    // be reordered together.
    for (size_t i = 0; i < 4; ++i) {
        GameObject* marker = UiFactory::CreateRect(UIWzCrossPromotionBanner::MARKER_NAMES[i], t);
        // Points from the corner towards the middle of the screen. For the top right corner, 1, 1,
        // it is -1, -1, and the marker lands 36 + 168 = 204 to the left and 36 + 94.5 = 130.5
        // down, which leaves the banner a margin of 36 on both sides.
        const Vector2 inward { corners[i].x > 0 ? -1.f : 1.f, corners[i].y > 0 ? -1.f : 1.f };
        marker->GetComponent<RectTransform>()->Place(corners[i], { 0, 0 },
            { inward.x * (BANNER_MARGIN + BANNER_SIZE.x / 2), inward.y * (BANNER_MARGIN + BANNER_SIZE.y / 2) });
    }
    GameObject* holder = UiFactory::CreateRect("VideoHolder", t);
    holder->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, BANNER_SIZE);
    RawImage* frame = VideoButton(holder->GetTransform(), "CrossPomotionButton", BANNER_SIZE, { 0.5f, 0.5f }, {}, PageKit::PANEL_EDGE, 24);
    WzStreamVideo* video = frame->GetGameObject().AddComponent<WzStreamVideo>();
    video->m_frameImage = frame;
    PageKit::RoundButton(holder->GetTransform(), "ExitButton", ShapeIcon::Shape::Close, PageKit::GREY, 64, { 8, 8 }, { 1, 1 });

    // Added after the markers and the holder, so whatever the component looks up among its
    // children is already there. This builder never fills m_plusMarkers; it only reads the first
    // entry below, and if that is empty the holder stays centred on the page.
    auto* banner = page.AddComponent<UIWzCrossPromotionBanner>();
    banner->m_videoHolder = holder->GetComponent<RectTransform>();
    banner->m_videoPlayer = video;
    banner->m_frameImage = frame;
    // The holder starts in the first corner, as a shown banner would place it.
    if (RectTransform* marker = banner->m_plusMarkers[0].Get()) {
        holder->GetTransform().SetParent(&marker->GetTransform(), false);
    }
}

} // namespace

void BuildCrossPromotionPages(Transform& handler)
{
    BuildPopup(handler);
    BuildBanner(handler);
}
