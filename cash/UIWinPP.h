#pragma once
#include "ui/UIPage.h"

// Shown after a level reward; half a second after it opens, a tap anywhere closes it.
class UIWinPP : public UIPage {
public:
    static constexpr float MIN_SHOWN_SECONDS = 0.5f;

protected:
    void Update() override;
};
