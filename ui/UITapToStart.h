#pragma once
#include "ui/UIPage.h"

// The tap-to-start overlay: a release anywhere, a quarter of a second after it appeared, starts
// the game; so does its "StartGameButton".
class UITapToStart : public UIPage {
public:
    static constexpr float MIN_SHOWN_SECONDS = 0.25f;

    void OnButtonClicked(Button& button) override;

protected:
    void Update() override;
};
