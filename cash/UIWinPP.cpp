/*
 * Runs the page's own frame step, then disables the page on a press once m_timer has passed the
 * minimum.
 */
#include "cash/UIWinPP.h"

#include "platform/runtime/Input.h"

void UIWinPP::Update()
{
    UIPage::Update();
    if (IsEnabled() && m_timer > MIN_SHOWN_SECONDS && Input::GetMouseButtonDown(0)) {
        Enable(false);
    }
}
