/*
 * Starts the game through LevelManager from a polled pointer release or a button click.
 */
#include "ui/UITapToStart.h"

#include "core/LevelManager.h"
#include "platform/runtime/Input.h"

void UITapToStart::Update()
{
    UIPage::Update();
    // An earlier release, such as the end of the tap that opened the page, is ignored.
    if (IsEnabled() && m_timer >= MIN_SHOWN_SECONDS && Input::GetMouseButtonUp(0)) {
        if (LevelManager* level = LevelManager::I()) {
            level->StartGame();
        }
    }
}

void UITapToStart::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    if (IsName(button, "StartGameButton")) {
        if (LevelManager* level = LevelManager::I()) {
            level->StartGame();
        }
    }
}
