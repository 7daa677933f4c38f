#pragma once
#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

// The pause menu over the game: back to the game, a fresh level, home, vibration, cash-out. It
// changes neither the game state nor the time scale; the board holds while a page is modal.
class UIPause : public UIPage {
public:
    Handle<GameObject> m_vibrateOffIcon;

    void UpdateStatus();
    void OnButtonClicked(Button& button) override;

protected:
    void Start() override { UpdateStatus(); }
    void OnEnable() override { UpdateStatus(); }
};
