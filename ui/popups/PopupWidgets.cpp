#include "ui/popups/PopupWidgets.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiImage.h"
#include "ui/RadiusRaycaster.h"
#include "ui/popups/PopupStyle.h"

namespace {

RectTransform& Rt(GameObject& o) { return *o.GetComponent<RectTransform>(); }

void ColorsOf(PopupWidgets::ButtonLook look, Color& face, Color& lip)
{
    switch (look) {
    case PopupWidgets::ButtonLook::Primary:
        face = PopupStyle::PRIMARY;
        lip = PopupStyle::PRIMARY_LIP;
        return;
    case PopupWidgets::ButtonLook::Accent:
        face = PopupStyle::ACCENT;
        lip = PopupStyle::ACCENT_LIP;
        return;
    case PopupWidgets::ButtonLook::Secondary:
        face = PopupStyle::SECONDARY;
        lip = PopupStyle::SECONDARY_LIP;
        return;
    }
}

} // namespace

GameObject* PopupWidgets::CreatePage(std::string name, Transform& uiRoot)
{
    GameObject* page = GameObject::Create(std::move(name), &uiRoot);
    page->AddComponent<RectTransform>()->Stretch();
    page->AddComponent<Canvas>();
    page->AddComponent<CanvasGroup>();
    page->AddComponent<RadiusRaycaster>();
    return page;
}

UiImage* PopupWidgets::CreateDarkPanel(GameObject& page, bool tappable)
{
    UiImage* dark = UiFactory::CreateImage("DarkPanel", page.GetTransform(), PopupStyle::DIM);
    dark->SetRaycastTarget(true);
    if (tappable) {
        Button* button = dark->GetGameObject().AddComponent<Button>();
        button->SetTargetGraphic(dark);
        // The dimming must not flicker under a finger.
        Button::ColorBlock steady;
        steady.highlighted = steady.pressed = steady.selected = steady.normal;
        button->SetColors(steady);
    }
    return dark;
}

UiImage* PopupWidgets::CreateCard(std::string name, Transform& parent, Vector2 size, Vector2 offset)
{
    UiImage* card = UiFactory::CreatePanel(std::move(name), parent, PopupStyle::CARD, PopupStyle::CARD_RADIUS);
    RoundedRectStyle style = card->GetShape();
    style.borderWidth = 6;
    style.borderColor = PopupStyle::CARD_BORDER;
    style.hasShadow = true;
    style.shadow.offset = { 0, -18 };
    style.shadow.blur = 46;
    style.shadow.color = { 0, 0, 0, 0.45f };
    card->SetShape(style);
    // Taps on the card itself go nowhere, rather than through to the dimming panel behind it.
    card->SetRaycastTarget(true);
    Rt(card->GetGameObject()).Place({ 0.5f, 0.5f }, size, offset);
    return card;
}

RichText* PopupWidgets::CreateLabel(std::string name, Transform& parent, std::string_view text, float fontSize,
                                    Color color, Vector2 anchor, Vector2 size, Vector2 position, bool bold)
{
    RichText* label = UiFactory::CreateText(std::move(name), parent, text, fontSize, color);
    if (bold) {
        label->SetFont(UiFont::Bold());
    }
    label->SetLineSpacing(1.1f);
    label->SetAutoSize(true, fontSize * 0.6f);
    Rt(label->GetGameObject()).Place(anchor, size, position);
    return label;
}

Button* PopupWidgets::CreateButton(std::string name, Transform& parent, std::string_view caption, ButtonLook look,
                                   Vector2 anchor, Vector2 size, Vector2 position)
{
    Color face;
    Color lip;
    ColorsOf(look, face, lip);
    Button* button = UiFactory::CreateButton(std::move(name), parent, caption, face, PopupStyle::LABEL,
                                             PopupStyle::BUTTON_TEXT_SIZE, PopupStyle::BUTTON_RADIUS);
    UiImage* image = button->GetGameObject().GetComponent<UiImage>();
    RoundedRectStyle style = image->GetShape();
    style.hasShadow = true;
    style.shadow.offset = { 0, -10 };
    style.shadow.blur = 2;
    style.shadow.color = lip;
    image->SetShape(style);
    image->SetGradient(QuadColors::Vertical(Color { 0.9f, 0.9f, 0.9f, 1 }, Color::White()));
    Rt(button->GetGameObject()).Place(anchor, size, position);
    if (Transform* text = button->GetTransform().Find("Text")) {
        if (RichText* label = text->GetGameObject().GetComponent<RichText>()) {
            label->SetFont(UiFont::Bold());
            label->SetWrap(false);
        }
    }
    return button;
}

UiImage* PopupWidgets::CreateIcon(std::string name, Transform& parent, Vector2 anchor, float size, Vector2 position)
{
    UiImage* icon = UiFactory::CreatePanel(std::move(name), parent, PopupStyle::ICON, size * 0.22f);
    RoundedRectStyle style = icon->GetShape();
    style.borderWidth = size * 0.05f;
    style.borderColor = PopupStyle::ICON_EDGE;
    style.hasShadow = true;
    style.shadow.offset = { 0, -8 };
    style.shadow.blur = 16;
    style.shadow.color = { 0, 0, 0, 0.25f };
    icon->SetShape(style);
    icon->SetRaycastTarget(false);
    Rt(icon->GetGameObject()).Place(anchor, { size, size }, position);
    RichText* number = UiFactory::CreateText("IconText", icon->GetTransform(), "2048", size * 0.3f, PopupStyle::ICON_INK);
    number->SetFont(UiFont::Bold());
    number->SetWrap(false);
    number->SetAutoSize(true, size * 0.15f);
    Rt(number->GetGameObject()).Stretch(size * 0.08f, size * 0.08f, size * 0.08f, size * 0.08f);
    return icon;
}

RichText* PopupWidgets::CreateStars(Transform& parent, Vector2 anchor, Vector2 position, float fontSize)
{
    RichText* stars = CreateLabel("Stars", parent, "\u2605\u2605\u2605\u2605\u2605", fontSize, PopupStyle::STAR, anchor,
                                  { fontSize * 6, fontSize * 1.3f }, position, false);
    stars->SetWrap(false);
    return stars;
}
