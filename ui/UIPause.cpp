/*
 * Handles the pause menu's buttons by name: flipping vibration, leaving the pause, reloading the
 * level, going home or opening the cash-out page. The base handler runs first, so each press is
 * logged and clicks before its action.
 */
#include "ui/UIPause.h"

#include "cash/UIPPRedeem.h"
#include "core/HomeManager.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "platform/runtime/GameObject.h"
#include "ui/UIHandler.h"

void UIPause::UpdateStatus()
{
    if (GameObject* icon = m_vibrateOffIcon.Get()) {
        // The mark shows that vibration is off, hence the negation; UserData must be switched
        // before this runs.
        icon->SetActive(!UserData::IsVibrateOn());
    }
}

void UIPause::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    UIHandler* handler = UIHandler::I();
    if (IsName(button, "VibrateButton")) {
        UserData::SwitchVibrate();
        UpdateStatus();
    } else if (IsName(button, "ExitButton")) {
        if (handler) {
            // Popping disables this page and enables the one beneath it in the stack.
            handler->PopMenu();
        }
    } else if (IsName(button, "PlayButton")) {
        LevelManager::Load();
        // Disables this page without popping it, so unlike the exit button it enables no page
        // beneath and leaves the stack as it was.
        Enable(false);
    } else if (IsName(button, "HomeButton")) {
        HomeManager::Load();
    } else if (IsName(button, "PaypalButton")) {
        if (handler) {
            handler->GotoMenu<UIPPRedeem>(false, false);
        }
    }
}
