/*
 * Refreshes the home menu's switch marks and best score when the page is enabled, and turns button
 * names into actions. The switches live in UserData and WzMusicSave; after each change
 * UpdateStatus reads them back, so the page keeps no copy of their state.
 */
#include "ui/UIHome.h"

#include <string>

#include "cash/UIContinuePlayingPopup.h"
#include "cash/UIPPRedeem.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "framework/WzHelper.h"
#include "platform/audio/AudioDevice.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "services/WzMusicSave.h"
#include "ui/UIHandler.h"

void UIHome::Start() { UpdateStatus(); }

void UIHome::OnEnable()
{
    UpdateStatus();
    RichText* best = m_bestScoreText.Get();
    if (!best) {
        return;
    }
    // The score text's parent is switched as a whole, so whatever else it holds disappears too
    // while the best score is 0.
    GameObject* panel = best->GetGameObject().GetParent();
    const int bestScore = UserData::GetBestScore();
    if (bestScore <= 0) {
        if (panel) {
            panel->SetActive(false);
        }
        return;
    }
    if (panel) {
        panel->SetActive(true);
    }
    best->SetText(std::to_string(bestScore));
}

void UIHome::UpdateStatus()
{
    if (GameObject* icon = m_vibrateOffIcon.Get()) {
        icon->SetActive(!UserData::IsVibrateOn());
    }
    if (GameObject* icon = m_soundOffIcon.Get()) {
        icon->SetActive(!WzMusicSave::SoundIsOn);
    }
}

void UIHome::OnButtonClicked(Button& button)
{
    // Runs before the sound switch is toggled, so the click sound follows the state from before
    // this press.
    UIPage::OnButtonClicked(button);
    if (IsName(button, "VibrateButton")) {
        UserData::SwitchVibrate();
        UpdateStatus();
    } else if (IsName(button, "SoundButton")) {
        WzMusicSave::ToggleSound();
        // Must follow the toggle, as it reads the new state: once sound is off, SoundIsOn is false
        // and the device is paused.
        AudioDevice::SetPaused(!WzMusicSave::SoundIsOn);
        UpdateStatus();
    } else if (IsName(button, "PlayButton")) {
        // An empty grid has nothing to continue, so the level loads at once; otherwise the popup
        // opens on top of the navigation stack.
        if (UserData::IsGridEmpty()) {
            LevelManager::Load();
            Enable(false);
        } else if (UIHandler* handler = UIHandler::I()) {
            handler->GotoMenu<UIContinuePlayingPopup>(false, false);
        }
    } else if (IsName(button, "RateButton")) {
        WzHelper::RateUs(true);
    } else if (IsName(button, "PaypalButton")) {
        if (UIHandler* handler = UIHandler::I()) {
            handler->GotoMenu<UIPPRedeem>(false, false);
        }
    }
}
