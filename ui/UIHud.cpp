/*
 * Opens the pause and cash-out pages from the in-game display, after TakesButtons has agreed that
 * a press may act. The same cash popup test also makes the display invisible in Update.
 */
#include "ui/UIHud.h"

#include "cash/UIPPAdd.h"
#include "cash/UIPPRedeem.h"
#include "core/GameBroadManager.h"
#include "core/LevelManager.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/UIHandler.h"
#include "ui/UIPause.h"

void UIHud::Update()
{
    UIPage::Update();
    // Must follow the base Update, which writes the fade alpha each frame. The transition factor
    // is left alone, so the display returns at its former alpha once the popup closes.
    if (IsEnabled() && UIPPAdd::IsEnabled() && m_canvasGroup) {
        m_canvasGroup->SetAlpha(0);
    }
}

bool UIHud::TakesButtons()
{
    if (UIPPAdd::IsEnabled()) {
        return false;
    }
    const LevelManager* flow = LevelManager::I();
    const GameBroadManager* board = flow ? flow->m_boardManager.Get() : nullptr;
    // Without a level manager or a board no clear can be running, so buttons are accepted.
    return !board || !board->IsClearingLevel();
}

void UIHud::OnButtonClicked(Button& button)
{
    if (!TakesButtons()) {
        return; // the popup or the level clear owns the screen; not even a click sound
    }
    UIPage::OnButtonClicked(button);
    UIHandler* handler = UIHandler::I();
    if (!handler) {
        return;
    }
    if (IsName(button, "PauseButton")) {
        handler->GotoMenu<UIPause>(false, false);
    } else if (IsName(button, "PaypalButton")) {
        handler->GotoMenu<UIPPRedeem>(false, false);
    }
}
