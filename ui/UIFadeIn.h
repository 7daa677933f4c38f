#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class CanvasGroup;

// Fades its canvas group in over half a second every time it is enabled.
class UIFadeIn : public Component {
public:
    static constexpr float FADE_IN_SPEED = 2.0f;

    Handle<CanvasGroup> m_canvasGroup;

protected:
    void OnEnable() override;
    void Update() override;
};
