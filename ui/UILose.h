#pragma once
#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

class RichText;

// The game-over screen: the finished game's score, the best score, restart or home.
class UILose : public UIPage {
public:
    Handle<RichText> m_scoreText;
    Handle<RichText> m_bestScoreText;

    void OnButtonClicked(Button& button) override;

protected:
    void OnEnable() override;
};
