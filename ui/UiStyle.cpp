/*
 * Builds the interface's widgets in code: page roots, panels, labels, buttons and their entrance
 * motions. The builders create an object, place it by anchor, size and position, add the
 * components that give it its look and behaviour, and return it for further setup by the caller.
 * The motion helpers only attach and configure components, which then run by themselves on enable.
 * Apart from these, the contrast functions work on plain colours and touch no objects.
 */
#include "ui/UiStyle.h"

#include <algorithm>
#include <array>
#include <cmath>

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
#include "ui/RadiusTouchUI.h"
#include "ui/StyledButton.h"
#include "ui/UIMovHelper.h"
#include "ui/WzScaleOnEnable.h"
#include "ui/WzScaleOnEnableIgnoreTimeScale.h"

namespace UiStyle {

namespace {

// Undoes the sRGB transfer curve, because luminance has to be summed in linear light. A channel of
// 0.5 becomes about 0.214; values outside 0 to 1 are clamped first.
double Linear(float channel)
{
    const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored.
double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// A new combination of text and background needs its own row here, or a check that walks
// CaptionPairs will not see it.
constexpr std::array CAPTION_PAIRS {
    CaptionPair { "title on panel", INK, PANEL },
    CaptionPair { "body on panel", INK_SOFT, PANEL },
    CaptionPair { "gold on panel", GOLD, PANEL },
    CaptionPair { "danger on panel", DANGER, PANEL },
    CaptionPair { "title on backdrop", INK, BACKDROP_TOP },
    CaptionPair { "body on backdrop", INK_SOFT, BACKDROP_TOP },
    CaptionPair { "gold on backdrop", GOLD, BACKDROP_TOP },
    CaptionPair { "caption on primary", CAPTION, PRIMARY },
    CaptionPair { "caption on accent", CAPTION, ACCENT },
    CaptionPair { "caption on secondary", CAPTION, SECONDARY },
    CaptionPair { "caption on neutral", CAPTION, NEUTRAL },
    CaptionPair { "caption on disabled", DISABLED_CAPTION, DISABLED_FACE },
};

RectTransform& Rt(GameObject& o) { return *o.GetComponent<RectTransform>(); }

void Shadow(UiImage& image, Vector2 offset, float blur, Color color)
{
    // The whole style is read, changed and set back, so what was set earlier, such as a panel's
    // border, survives.
    RoundedRectStyle style = image.GetShape();
    style.hasShadow = true;
    style.shadow.offset = offset;
    style.shadow.blur = blur;
    style.shadow.color = color;
    image.SetShape(style);
}

} // namespace

double Contrast(Color a, Color b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour goes on top, so the argument order does not matter. White on black gives
    // 1.05 / 0.05 = 21, and the added 0.05 keeps the divisor above zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The span views an array that lives for the whole run, so callers may keep it.
std::span<const CaptionPair> CaptionPairs() { return CAPTION_PAIRS; }

GameObject& MakePageObject(Transform& handler, std::string name, bool modal, bool tappableDim)
{
    GameObject* page = GameObject::Create(std::move(name), &handler);
    page->AddComponent<RectTransform>()->Stretch();
    page->AddComponent<Canvas>();
    page->AddComponent<CanvasGroup>();
    page->AddComponent<RadiusRaycaster>();
    if (modal) {
        // The dimmer is made before the caller adds any content, which makes it the page's first
        // child.
        DarkPanel(*page, tappableDim);
    }
    return *page;
}

UiImage* DarkPanel(GameObject& page, bool tappable)
{
    UiImage* dark = UiFactory::CreateImage("DarkPanel", page.GetTransform(), DIM);
    // Set for a dimmer without a button too, since it has to stop touches meant for the pages
    // below.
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

UiImage* Panel(Transform& parent, std::string name, Vector2 size, Vector2 position, Vector2 anchor)
{
    UiImage* panel = UiFactory::CreatePanel(std::move(name), parent, PANEL, PANEL_RADIUS);
    RoundedRectStyle style = panel->GetShape();
    style.borderWidth = PANEL_BORDER;
    style.borderColor = PANEL_EDGE;
    panel->SetShape(style);
    Shadow(*panel, { 0, -18 }, 44, { 0, 0, 0, 0.45f });
    Rt(panel->GetGameObject()).Place(anchor, size, position);
    panel->SetRaycastTarget(true);
    return panel;
}

RichText* Label(Transform& parent, std::string name, std::string_view text, float size, Color color, Vector2 boxSize, Vector2 position,
    Vector2 anchor, Weight weight)
{
    RichText* label = UiFactory::CreateText(std::move(name), parent, text, size, color);
    if (weight == Weight::Bold) {
        label->SetFont(UiFont::Bold());
    }
    label->SetLineSpacing(1.1f);
    label->GetRectTransform().Place(anchor, boxSize, position);
    // A label takes no touches, so one lying over a button does not keep the tap from it.
    label->SetRaycastTarget(false);
    label->SetAutoSize(true, size * 0.5f);
    return label;
}

Button* MakeButton(Transform& parent, std::string name, std::string_view caption, Color face, Vector2 size, Vector2 position,
    Vector2 anchor, const ShapeIcon::Shape* icon)
{
    // Capped at half the height, where the ends become semicircles: a button 60 high gets a radius
    // of 30 instead of 44.
    const float radius = std::min(BUTTON_RADIUS, size.y * 0.5f);
    Button* button = UiFactory::CreateButton(std::move(name), parent, caption, face, CAPTION, BUTTON_TEXT, radius);
    UiImage* image = button->GetComponent<UiImage>();
    // A touch of light at the top edge; the lip below does the rest.
    image->SetGradient(QuadColors::Vertical(Color { 0.9f, 0.9f, 0.9f, 1 }, Color::White()));
    Rt(button->GetGameObject()).Place(anchor, size, position);
    Transform* text = button->GetTransform().Find("Text");
    RichText* label = text ? text->GetGameObject().GetComponent<RichText>() : nullptr;
    // The caption is looked up by its child name "Text"; if that is not found, the button is still
    // built, without the caption styling.
    if (label) {
        label->SetFont(UiFont::Bold());
        label->SetWrap(false);
        // The caption follows the button's height up to BUTTON_TEXT: a height of 100 gives 42, and
        // from about 143 upwards it stays at 60. Half of that size is passed to the auto-sizing.
        label->SetAutoSize(true, std::min(BUTTON_TEXT, size.y * 0.42f) * 0.5f);
        label->SetFontSize(std::min(BUTTON_TEXT, size.y * 0.42f));
    }
    if (icon) {
        // The icon sits in a square at the button's left end; the caption is centred in the rest,
        // with as much room on its right as the icon leaves on its left.
        const float side = size.y * 0.48f;
        GameObject* iconObject = UiFactory::CreateRect("Icon", button->GetTransform());
        iconObject->GetComponent<RectTransform>()->Place({ 0, 0.5f }, { side, side }, { size.y * 0.5f, 0 });
        iconObject->AddComponent<ShapeIcon>(*icon);
        if (label) {
            label->GetRectTransform().Stretch(size.y * 1.0f, 8, size.y * 0.5f, 8);
        }
    }
    button->GetGameObject().AddComponent<StyledButton>()->Setup(face, Lip(face));
    return button;
}

Button* RoundButton(Transform& parent, std::string name, ShapeIcon::Shape icon, Color face, float diameter, Vector2 position, Vector2 anchor)
{
    // A corner radius of half the diameter makes the face a circle, and the empty caption leaves
    // the icon as its content.
    Button* button = UiFactory::CreateButton(std::move(name), parent, "", face, CAPTION, 10, diameter / 2);
    Rt(button->GetGameObject()).Place(anchor, { diameter, diameter }, position);
    GameObject* iconObject = UiFactory::CreateRect("Icon", button->GetTransform());
    iconObject->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { diameter * 0.56f, diameter * 0.56f });
    iconObject->AddComponent<ShapeIcon>(icon);
    button->GetGameObject().AddComponent<RadiusTouchUI>();
    button->GetGameObject().AddComponent<StyledButton>()->Setup(face, Lip(face));
    return button;
}

// The name is part of the contract: click handlers tell buttons apart by it, as UISign does with
// "ExitButton".
Button* CloseButton(Transform& panel, float diameter)
{
    // It overhangs the panel's corner by a quarter of its size, so it stays clear of a centred title.
    return RoundButton(panel, "ExitButton", ShapeIcon::Shape::Close, NEUTRAL, diameter, { diameter * 0.25f, diameter * 0.25f }, { 1, 1 });
}

GameObject* OffMark(Button& button, std::string name)
{
    GameObject* mark = UiFactory::CreateRect(std::move(name), button.GetTransform());
    // The size is read once, so the button must have its final size before this call; a later
    // resize does not carry over to the mark.
    const Vector2 size = button.GetComponent<RectTransform>()->GetSizeDelta();
    mark->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, size * 0.62f);
    mark->AddComponent<ShapeIcon>(ShapeIcon::Shape::Slash)->SetColor(OFF_MARK);
    mark->SetActive(false);
    return mark;
}

void PopIn(GameObject& element, float delay)
{
    auto* pop = element.AddComponent<WzScaleOnEnable>();
    pop->m_scaleAmp = POP_AMPLITUDE;
    // OnEnable loads the timer from this value, so a changed delay counts from the next enable.
    pop->m_delayTimer = delay;
    // Replaces the scale that Awake copies from the transform, if it has already run, so the pop
    // settles at full size.
    pop->SetOrgScale({ 1, 1, 1 });
}

void PopInUnscaled(GameObject& element, float delay)
{
    auto* pop = element.AddComponent<WzScaleOnEnableIgnoreTimeScale>();
    pop->m_scaleAmp = POP_AMPLITUDE;
    pop->m_delayTimer = delay;
    pop->m_orgScale = { 1, 1, 1 };
}

void SlideIn(GameObject& element, Vector2 rest, Vector2 from, float smoothTime)
{
    // The mover takes its rest position from the transform when it wakes, which may be before the
    // first layout; a centred element rests at its anchored position.
    element.GetTransform().localPosition = { rest.x, rest.y, element.GetTransform().localPosition.z };
    // As a child of the element, the marker holds an offset from the rest position, not a place in
    // the parent.
    GameObject* marker = GameObject::Create("markerOut", &element.GetTransform());
    marker->GetTransform().localPosition = { from.x, from.y, 0 };
    // Added last, because the mover may wake at once and needs the position set above.
    auto* mover = element.AddComponent<UIMovHelper>();
    mover->m_fSmoothDampTime = smoothTime;
}

} // namespace UiStyle
