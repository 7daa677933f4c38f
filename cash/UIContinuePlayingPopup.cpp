/*
 * Routes the popup's buttons: exit pops the menu, while continue and restart both load the level
 * and close the page. Presses do nothing here while the cash popup is open.
 */
#include "cash/UIContinuePlayingPopup.h"

#include "cash/UIPPAdd.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/UIHandler.h"

void UIContinuePlayingPopup::Update()
{
    UIPage::Update();
    if (IsEnabled() && UIPPAdd::IsEnabled() && m_canvasGroup) {
        m_canvasGroup->SetAlpha(0);
    }
}

void UIContinuePlayingPopup::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    if (UIPPAdd::IsEnabled()) {
        return;
    }
    if (IsName(button, "ExitButton")) {
        if (UIHandler* handler = UIHandler::I()) {
            handler->PopMenu();
        }
    } else if (IsName(button, "ContinueButton")) {
        LevelManager::Load();
        Enable(false);
    } else if (IsName(button, "RestartButton")) {
        // Continue uses the same Load, so the stored grid, target index and score must be reset
        // before it runs.
        UserData::ClearGrid();
        UserData::ResetTargetIndex();
        UserData::SetScore(0);
        LevelManager::Load();
        Enable(false);
    }
}
