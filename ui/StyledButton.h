#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class Button;
class Graphic;
class RichText;
class UiImage;

// The state look of a style button: a disabled button turns flat and quiet (its own face, no lip,
// a dimmed caption and icon), and a pressed one gives under the finger (it shrinks a little and
// springs back). It changes the graphics only when the button's state changes, and moves its scale
// only while it is on its way, so a steady screen costs nothing.
class StyledButton final : public Component {
public:
    static constexpr float PRESSED_SCALE = 0.93f;
    // Seconds to cover most of the way to the pressed or released scale.
    static constexpr float PRESS_TIME = 0.06f;

    void Setup(Color face, Color lip);
    bool ShowsDisabled() const { return m_shownDisabled; }

protected:
    void Awake() override;
    void Update() override;

private:
    void ApplyLook(bool disabled);

    Handle<Button> m_button;
    Handle<UiImage> m_face;
    Handle<RichText> m_caption;
    Handle<Graphic> m_icon;
    Color m_faceColor { 1, 1, 1, 1 };
    Color m_lipColor { 0, 0, 0, 1 };
    Color m_captionColor { 1, 1, 1, 1 };
    Color m_iconColor { 1, 1, 1, 1 };
    bool m_shownDisabled { false };
    bool m_looked { false };
    float m_scale { 1 };
};
