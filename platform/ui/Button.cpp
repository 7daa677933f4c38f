/*
 * A pointer click and a direct call share one guarded path to the listeners.
 */
#include "platform/ui/Button.h"

void Button::Press()
{
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    m_onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }
