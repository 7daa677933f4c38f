#pragma once
#include "ui/UIPage.h"

// Asked from the home page's play button when a saved board exists: continue it or start over.
// It steps aside (invisible, deaf) while the cash reward popup is open.
class UIContinuePlayingPopup : public UIPage {
public:
    void OnButtonClicked(Button& button) override;

protected:
    void Update() override;
};
