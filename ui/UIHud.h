#pragma once
#include "ui/UIPage.h"

// The in-game heads-up display: pause and cash-out. It steps aside (invisible, deaf) while the
// cash reward popup is open.
class UIHud : public UIPage {
public:
    void OnButtonClicked(Button& button) override;

protected:
    void Update() override;
};
