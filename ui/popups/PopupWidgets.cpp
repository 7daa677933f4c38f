/*
 * Adapts the popup builders' calls to UiStyle, which draws the panels, labels and buttons, so a
 * change of look there reaches the popups too. CreateIcon is the exception: it builds its tile
 * directly from UiFactory and scales its proportions from one size. CreateStars goes through
 * CreateLabel. The functions keep no state, and what they create is attached to the parent passed
 * in.
 */
#include "ui/popups/PopupWidgets.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiImage.h"
#include "ui/UiStyle.h"
#include "ui/popups/PopupStyle.h"

namespace {

RectTransform& Rt(GameObject& o) { return *o.GetComponent<RectTransform>(); }

// The switch has no default, so compilers that check enum switches can report a look added without
// a case. The return after it covers a value outside the enum, which is drawn as Primary.
UiStyle::ButtonLook StyleLook(PopupWidgets::ButtonLook look)
{
    switch (look) {
    case PopupWidgets::ButtonLook::Primary: return UiStyle::ButtonLook::Primary;
    case PopupWidgets::ButtonLook::Accent: return UiStyle::ButtonLook::Accent;
    case PopupWidgets::ButtonLook::Secondary: return UiStyle::ButtonLook::Secondary;
    }
    return UiStyle::ButtonLook::Primary;
}

} // namespace

GameObject* PopupWidgets::CreatePage(std::string name, Transform& uiRoot) { return &UiStyle::MakePageObject(uiRoot, std::move(name), false); }

UiImage* PopupWidgets::CreateDarkPanel(GameObject& page, bool tappable) { return UiStyle::DarkPanel(page, tappable); }

UiImage* PopupWidgets::CreateCard(std::string name, Transform& parent, Vector2 size, Vector2 offset)
{
    return UiStyle::Panel(parent, std::move(name), size, offset);
}

RichText* PopupWidgets::CreateLabel(std::string name, Transform& parent, std::string_view text, float fontSize,
                                    Color color, Vector2 anchor, Vector2 size, Vector2 position, bool bold)
{
    // UiStyle takes size, position, anchor, while this function takes anchor, size, position. All
    // three are Vector2, so a mix-up compiles and shows only as a misplaced label. MakeButton
    // below uses the same order.
    return UiStyle::Label(parent, std::move(name), text, fontSize, color, size, position, anchor,
                          bold ? UiStyle::Weight::Bold : UiStyle::Weight::Regular);
}

Button* PopupWidgets::CreateButton(std::string name, Transform& parent, std::string_view caption, ButtonLook look,
                                   Vector2 anchor, Vector2 size, Vector2 position)
{
    return UiStyle::MakeButton(parent, std::move(name), caption, StyleLook(look), size, position, anchor);
}

UiImage* PopupWidgets::CreateIcon(std::string name, Transform& parent, Vector2 anchor, float size, Vector2 position)
{
    // All measures are fractions of the size. For 300 the corner radius is 66, the border 15, the
    // number's font size 90 and its inset 24 on each side.
    UiImage* icon = UiFactory::CreatePanel(std::move(name), parent, PopupStyle::ICON, size * 0.22f);
    RoundedRectStyle style = icon->GetShape();
    style.borderWidth = size * 0.05f;
    style.borderColor = PopupStyle::ICON_EDGE;
    style.hasShadow = true;
    style.shadow.offset = { 0, -8 };
    style.shadow.blur = 16;
    style.shadow.color = { 0, 0, 0, 0.25f };
    icon->SetShape(style);
    // Keeps the tile from catching taps meant for what lies behind it.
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
    // Five stars get a box six font sizes wide, which leaves room for glyph spacing. A font size
    // of 100 gives a box of 600 x 130.
    RichText* stars = CreateLabel("Stars", parent, "\u2605\u2605\u2605\u2605\u2605", fontSize, PopupStyle::STAR, anchor,
                                  { fontSize * 6, fontSize * 1.3f }, position, false);
    stars->SetWrap(false);
    return stars;
}
