#pragma once
#include "ui/UIPage.h"

// A simple "rate us" menu: rate in the store, or close with "MainMenuButton", "BackButton", a tap
// on the "DarkPanel" or the back key. It plays the studio's click itself rather than the page
// manager's.
class UIWzRateMenu : public UIPage {
public:
    static inline UIWzRateMenu* instance { nullptr };

    void OnButtonClicked(Button& button) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
