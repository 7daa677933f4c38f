/*
 * Builds UI objects in layers: a stretched rect, an image or label on it, then controls composed
 * from those. Each function creates the object under its parent, adds components and returns a raw
 * pointer to the part the caller is likely to adjust. Buttons and input fields put the control on
 * the background image's own object and make their labels its children.
 */
#include "platform/ui/UiFactory.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectClip.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiImage.h"

namespace {
void MakeCanvas(GameObject& o, int sortingOrder)
{
    o.AddComponent<RectTransform>();
    o.AddComponent<CanvasScaler>();
    o.AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
}
} // namespace

GameObject* UiFactory::CreateCanvas(std::string name, int sortingOrder, Transform* parent)
{
    GameObject* o = GameObject::Create(std::move(name), parent);
    MakeCanvas(*o, sortingOrder);
    // A canvas with a parent fills it. One without is left alone here, since the root layout works
    // out its rect from the screen.
    if (parent) {
        o->GetComponent<RectTransform>()->Stretch();
    }
    return o;
}

GameObject* UiFactory::CreateCanvas(std::string name, int sortingOrder, Scene& scene)
{
    GameObject* o = GameObject::Create(std::move(name), scene);
    MakeCanvas(*o, sortingOrder);
    return o;
}

GameObject* UiFactory::CreateEventSystem(Scene& scene)
{
    GameObject* o = GameObject::Create("EventSystem", scene);
    o->AddComponent<EventSystem>();
    return o;
}

GameObject* UiFactory::CreateRect(std::string name, Transform& parent)
{
    GameObject* o = GameObject::Create(std::move(name), &parent);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

UiImage* UiFactory::CreateImage(std::string name, Transform& parent, Color color)
{
    GameObject* o = CreateRect(std::move(name), parent);
    auto* image = o->AddComponent<UiImage>();
    image->SetColor(color);
    return image;
}

UiImage* UiFactory::CreatePanel(std::string name, Transform& parent, Color color, float cornerRadius)
{
    UiImage* image = CreateImage(std::move(name), parent, color);
    image->SetCornerRadius(cornerRadius);
    return image;
}

RichText* UiFactory::CreateText(std::string name, Transform& parent, std::string_view text, float fontSize, Color color,
                                Alignment alignment)
{
    GameObject* o = CreateRect(std::move(name), parent);
    auto* label = o->AddComponent<RichText>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    // Labels ignore raycasts, so a pointer over a button's text reaches the background that
    // carries the control.
    label->SetRaycastTarget(false);
    return label;
}

Button* UiFactory::CreateButton(std::string name, Transform& parent, std::string_view label, Color background,
                                Color labelColor, float fontSize, float cornerRadius)
{
    UiImage* image = CreatePanel(std::move(name), parent, background, cornerRadius);
    auto* button = image->GetGameObject().AddComponent<Button>();
    // State tints go to the panel through SetTint, separately from the background colour given to
    // SetColor.
    button->SetTargetGraphic(image);
    RichText* text = CreateText("Text", image->GetTransform(), label, fontSize, labelColor);
    // Passes half the requested size as the auto-size bound: 24 for the default 48.
    text->SetAutoSize(true, fontSize * 0.5f);
    // Replaces the full stretch made by CreateText, keeping the label off the panel's edges.
    text->GetRectTransform().Stretch(16, 8, 16, 8);
    return button;
}

InputField* UiFactory::CreateInputField(std::string name, Transform& parent, std::string_view placeholder, float fontSize)
{
    UiImage* background = CreatePanel(std::move(name), parent, Color::White(), 16);
    // The shape is read-only through its getter, so it is copied, changed and set back whole.
    // Starting from the copy keeps the corner radius of 16 given to CreatePanel.
    RoundedRectStyle style = background->GetShape();
    style.borderWidth = 3;
    style.borderColor = Color::FromRgb(0xB8BFCC);
    background->SetShape(style);
    GameObject& o = background->GetGameObject();
    // Clips the labels below to the field. They do not wrap, so a long entry would otherwise run
    // out over the neighbours.
    o.AddComponent<RectClip>();
    auto* field = o.AddComponent<InputField>();
    field->SetTargetGraphic(background);
    // Made before the text label, so it comes earlier among the children and is drawn beneath it.
    // Both use the same insets, size and alignment, so typed text starts where the hint did.
    RichText* hint = CreateText("Placeholder", o.GetTransform(), placeholder, fontSize, Color::FromRgb(0x9AA1AE), Alignment::MiddleLeft);
    hint->GetRectTransform().Stretch(28, 6, 28, 6);
    hint->SetWrap(false);
    RichText* text = CreateText("Text", o.GetTransform(), "", fontSize, Color::FromRgb(0x20242C), Alignment::MiddleLeft);
    text->GetRectTransform().Stretch(28, 6, 28, 6);
    text->SetWrap(false);
    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    return field;
}
