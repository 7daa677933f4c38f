#pragma once
#include "ui/UIPage.h"

// The in-game heads-up display: pause and cash-out. It steps aside (invisible, deaf) while the
// cash reward popup is open, and stays deaf while a level clear runs: a pause then could reload the
// board from before the winning block and throw the clear away.
class UIHud : public UIPage {
public:
    // Whether a HUD button (or the pause key) may act now.
    static bool TakesButtons();
    void OnButtonClicked(Button& button) override;

protected:
    void Update() override;
};
