/*
 * Turns a button's state into colours, a lip and a scale. Awake finds the parts, Setup stores the
 * colours, and Update polls the state, repainting through ApplyLook on a change and easing the
 * scale. Setup has to run after Awake, because it reads the caption and icon through the handles
 * found there.
 */
#include "ui/StyledButton.h"

#include <cmath>

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiImage.h"
#include "ui/UiStyle.h"

void StyledButton::Awake()
{
    m_button = GetComponent<Button>();
    m_face = GetComponent<UiImage>();
    // The children are looked up by name and are optional; a missing one leaves its handle empty,
    // and the later steps pass over it.
    if (Transform* text = GetTransform().Find("Text")) {
        m_caption = text->GetGameObject().GetComponent<RichText>();
    }
    if (Transform* icon = GetTransform().Find("Icon")) {
        m_icon = icon->GetGameObject().GetComponent<Graphic>();
    }
}

void StyledButton::Setup(Color face, Color lip)
{
    m_faceColor = face;
    m_lipColor = lip;
    // The present colours are kept as the enabled look, so Setup must run while the caption and
    // icon still show their own colours and not the dimmed ones.
    if (RichText* caption = m_caption.Get()) {
        m_captionColor = caption->GetColor();
    }
    if (Graphic* icon = m_icon.Get()) {
        m_iconColor = icon->GetColor();
    }
    // Makes the next Update repaint with the new colours even if the disabled state has not
    // changed.
    m_looked = false;
    if (Button* button = m_button.Get()) {
        // The look itself says disabled and pressed; the tint stays out of it.
        Button::ColorBlock steady;
        steady.highlighted = steady.selected = steady.disabled = steady.normal;
        steady.pressed = { 0.92f, 0.92f, 0.92f, 1 };
        button->SetColors(steady);
    }
}

void StyledButton::ApplyLook(bool disabled)
{
    m_shownDisabled = disabled;
    m_looked = true;
    if (UiImage* face = m_face.Get()) {
        face->SetColor(disabled ? UiStyle::DISABLED_FACE : m_faceColor);
        // The shape is copied, altered and set back, so its other settings stay. The lip is a
        // shadow shifted down by LIP_DEPTH, and a disabled button merely switches it off.
        RoundedRectStyle style = face->GetShape();
        style.hasShadow = !disabled;
        style.shadow.offset = { 0, -UiStyle::LIP_DEPTH };
        style.shadow.blur = 2;
        style.shadow.color = m_lipColor;
        face->SetShape(style);
    }
    if (RichText* caption = m_caption.Get()) {
        caption->SetColor(disabled ? UiStyle::DISABLED_CAPTION : m_captionColor);
    }
    if (Graphic* icon = m_icon.Get()) {
        icon->SetColor(disabled ? UiStyle::DISABLED_CAPTION : m_iconColor);
    }
}

void StyledButton::Update()
{
    Button* button = m_button.Get();
    if (!button) {
        return;
    }
    // The state, not the pointer: a forced state (a preview) looks the same as a real one.
    const Selectable::State state = button->GetState();
    const bool disabled = state == Selectable::State::Disabled;
    if (!m_looked || disabled != m_shownDisabled) {
        ApplyLook(disabled);
    }
    const float target = state == Selectable::State::Pressed ? PRESSED_SCALE : 1.f;
    // The exact comparison works because the snap below stores the target itself.
    if (m_scale == target) {
        return;
    }
    // Unscaled time: a button answers a press also while the game stands still.
    const float k = 1.f - std::exp(-Clock::UnscaledDeltaTime() / PRESS_TIME);
    // The share covered depends on the frame's length, so the speed is the same at any frame rate.
    // A frame of 0.06 seconds gives a k of about 0.63, which takes a fresh press from 1 to about
    // 0.956.
    m_scale += (target - m_scale) * k;
    // The easing only ever closes part of the gap; the snap ends it and lets Update return early
    // from then on.
    if (std::fabs(m_scale - target) < 0.002f) {
        m_scale = target;
    }
    GetTransform().localScale = { m_scale, m_scale, 1 };
}
