#include "ui/UILose.h"

#include <string>

#include "core/HomeManager.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "platform/ui/RichText.h"

void UILose::OnEnable()
{
    // Navigation re-runs this before the game-over routine resets the score, so it shows the
    // finished game's score.
    if (RichText* score = m_scoreText.Get()) {
        score->SetText(std::to_string(UserData::GetScore()));
    }
    if (RichText* best = m_bestScoreText.Get()) {
        best->SetText("BEST: " + std::to_string(UserData::GetBestScore()));
    }
}

void UILose::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    if (IsName(button, "RestartButton")) {
        if (LevelManager* level = LevelManager::I()) {
            level->RestartGame(0);
        }
        Enable(false);
    } else if (IsName(button, "HomeButton")) {
        HomeManager::Load();
    }
}
