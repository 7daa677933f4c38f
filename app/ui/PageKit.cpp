/*
 * Builds the shared pieces of a page out of UiFactory parts: the page's root object, panels,
 * captions, buttons and the slash laid over a button. Each piece is created under the parent it is
 * given, styled and placed, and handed back for the caller to wire up. Page content goes under the
 * object MakePageObject returns, and OffMark needs a button that has already been placed because
 * it works from the button's size.
 */
#include "app/ui/PageKit.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "ui/RadiusRaycaster.h"
#include "ui/RadiusTouchUI.h"

namespace PageKit {

GameObject& MakePageObject(Transform& handler, std::string name, bool modal)
{
    GameObject* page = GameObject::Create(std::move(name), &handler);
    page->AddComponent<RectTransform>()->Stretch();
    page->AddComponent<Canvas>();
    page->AddComponent<CanvasGroup>();
    page->AddComponent<RadiusRaycaster>();
    // The dimmer takes raycasts, so on a modal page a touch that misses the content stops here. It
    // is made before the caller can add any content of its own.
    if (modal) {
        UiImage* dark = UiFactory::CreateImage("DarkPanel", page->GetTransform(), DIM);
        dark->SetRaycastTarget(true);
    }
    return *page;
}

UiImage* Panel(Transform& parent, std::string name, Vector2 size, Vector2 position)
{
    UiImage* panel = UiFactory::CreatePanel(std::move(name), parent, PANEL, 48);
    // This is a local copy: the edits below reach the panel only through SetShape.
    RoundedRectStyle style = panel->GetShape();
    style.borderWidth = 6;
    style.borderColor = PANEL_EDGE;
    style.hasShadow = true;
    style.shadow.offset = { 0, -18 };
    style.shadow.blur = 40;
    style.shadow.color = Color { 0, 0, 0, 0.45f };
    panel->SetShape(style);
    panel->GetRectTransform().Place({ 0.5f, 0.5f }, size, position);
    // The panel swallows touches so a tap beside a button does not fall through to the dimmer.
    panel->SetRaycastTarget(true);
    return panel;
}

RichText* Label(Transform& parent, std::string name, std::string_view text, float size, Color color, Vector2 boxSize, Vector2 position,
    Vector2 anchor)
{
    RichText* label = UiFactory::CreateText(std::move(name), parent, text, size, color);
    label->GetRectTransform().Place(anchor, boxSize, position);
    // A caption must not take the touch meant for the button or panel it lies on.
    label->SetRaycastTarget(false);
    // Passes half the asked size as the limit for fitting long text, so 24 for a size of 48.
    label->SetAutoSize(true, size * 0.5f);
    return label;
}

Button* PillButton(Transform& parent, std::string name, std::string_view caption, Color color, Vector2 size, Vector2 position,
    Vector2 anchor, const ShapeIcon::Shape* icon)
{
    // A corner radius of half the height makes the ends full half circles: 70 for a button 140
    // high.
    Button* button = UiFactory::CreateButton(std::move(name), parent, caption, color, INK, 64, size.y / 2);
    auto* image = button->GetComponent<UiImage>();
    RoundedRectStyle style = image->GetShape();
    style.hasShadow = true;
    style.shadow.offset = { 0, -10 };
    style.shadow.blur = 18;
    style.shadow.color = Color { 0, 0, 0, 0.35f };
    image->SetShape(style);
    button->GetComponent<RectTransform>()->Place(anchor, size, position);
    // Everything here scales with the height. At 100 high the icon is 62 square, set 62 in from
    // the left edge, and the caption is inset by 90 to clear it.
    if (icon) {
        GameObject* iconObject = UiFactory::CreateRect("Icon", button->GetTransform());
        iconObject->GetComponent<RectTransform>()->Place({ 0, 0.5f }, { size.y * 0.62f, size.y * 0.62f }, { size.y * 0.62f, 0 });
        iconObject->AddComponent<ShapeIcon>(*icon);
        if (Transform* text = button->GetTransform().Find("Text")) {
            text->GetGameObject().GetComponent<RectTransform>()->Stretch(size.y * 0.9f, 8, 24, 8);
        }
    }
    return button;
}

Button* RoundButton(Transform& parent, std::string name, ShapeIcon::Shape icon, Color color, float diameter, Vector2 position, Vector2 anchor)
{
    // The empty caption leaves the face to the icon, and a radius of half the diameter turns the
    // square placed below into a circle.
    Button* button = UiFactory::CreateButton(std::move(name), parent, "", color, INK, 10, diameter / 2);
    auto* image = button->GetComponent<UiImage>();
    RoundedRectStyle style = image->GetShape();
    style.hasShadow = true;
    style.shadow.offset = { 0, -8 };
    style.shadow.blur = 16;
    style.shadow.color = Color { 0, 0, 0, 0.35f };
    style.borderWidth = 5;
    style.borderColor = Color { 1, 1, 1, 0.18f };
    image->SetShape(style);
    button->GetComponent<RectTransform>()->Place(anchor, { diameter, diameter }, position);
    GameObject* iconObject = UiFactory::CreateRect("Icon", button->GetTransform());
    iconObject->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { diameter * 0.56f, diameter * 0.56f });
    iconObject->AddComponent<ShapeIcon>(icon);
    // Round buttons get this component; PillButton does not add it.
    button->GetGameObject().AddComponent<RadiusTouchUI>();
    return button;
}

GameObject* OffMark(Button& button, std::string name)
{
    GameObject* mark = UiFactory::CreateRect(std::move(name), button.GetTransform());
    // Read once, at creation: a 100 wide button gives a mark 62 wide, and resizing the button
    // later does not resize the mark.
    const Vector2 size = button.GetComponent<RectTransform>()->GetSizeDelta();
    mark->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, size * 0.62f);
    auto* slash = mark->AddComponent<ShapeIcon>(ShapeIcon::Shape::Slash);
    slash->SetColor(Color::FromRgb(0xFF5A5A));
    // Starts hidden; the caller keeps the returned object and activates it to show the slash.
    mark->SetActive(false);
    return mark;
}

} // namespace PageKit
