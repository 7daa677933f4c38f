#include "ui/UISign.h"

#include "cash/QuillonPPCardHandler.h"

void UISign::Awake()
{
    s_instance = this;
    UIPage::Awake();
}

void UISign::OnDestroy()
{
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

void UISign::CheckDailyReward()
{
    if (!QuillonPPCardHandler::IsPPEnabled()) {
        return;
    }
    // The seven-day cycle itself belongs to the sign-in feature; with the cash feature on and no
    // cycle yet there is nothing to sign, so the page stays closed.
}
