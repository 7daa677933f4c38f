#pragma once
#include "ui/UIPage.h"

// A win screen with a claim button. The game's level clear shows the cash win page instead, so
// nothing navigates here; the page is available to the UI template.
class UIWin : public UIPage {
public:
    void OnButtonClicked(Button& button) override;
};
