#pragma once
#include "platform/ui/ClickEvent.h"
#include "platform/ui/Selectable.h"

// A control that runs its click listeners when it is pressed and released by the same pointer
// while interactable. Pressed and disabled states tint its target graphic.
class Button final : public Selectable, public PointerClickHandler {
public:
    ClickEvent& OnClick() { return m_onClick; }
    // Runs the listeners as a click would (when active and interactable).
    void Press();

    void OnPointerClick(PointerEventData& data) override;

private:
    ClickEvent m_onClick;
};
