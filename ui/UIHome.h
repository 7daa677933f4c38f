#pragma once
#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

class RichText;

// The home menu: play (or continue a saved board), vibration and sound switches, rating, cash-out.
class UIHome : public UIPage {
public:
    Handle<GameObject> m_vibrateOffIcon;
    Handle<RichText> m_bestScoreText;
    // Not a field of the page's contract: the sound-off mark, refreshed with the vibration mark.
    Handle<GameObject> m_soundOffIcon;

    void UpdateStatus();
    void OnButtonClicked(Button& button) override;

protected:
    void Start() override;
    void OnEnable() override;
};
