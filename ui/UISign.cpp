#include "ui/UISign.h"

#include "cash/QuillonPPCardHandler.h"
#include "cash/UIPPAdd.h"
#include "core/UserData.h"
#include "platform/runtime/Clock.h"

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

std::string UISign::TodayText()
{
    const DateTime today = Clock::StartOfLocalDay();
    return std::to_string(today.Month()) + "/" + std::to_string(today.Day()) + "/" + std::to_string(today.Year()) + " 12:00:00 AM";
}

void UISign::CheckDailyReward()
{
    if (!QuillonPPCardHandler::IsPPEnabled()) {
        return;
    }
    if (UserData::GetGameRun() < 2) {
        if (firstOpen) {
            if (UserData::GetFreeCollectNumber() >= 1) {
                UIPPAdd::ShowPPUI(QuillonPPCardHandler::FreePP);
            }
            firstOpen = false;
        }
        return;
    }
    const std::string today = TodayText();
    if (UserData::GetLastDay() == today) {
        return;
    }
    UserData::IncreaseConsecutiveDays();
    UserData::SetLastDay(today);
    if (UISign* page = I()) {
        page->Enable(true);
    }
}

void UISign::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    if (IsName(button, "ClaimButton") || IsName(button, "ExitButton")) {
        UIPPAdd::ShowPPUI("Sign");
        Enable(false);
        Show(false);
    }
}
