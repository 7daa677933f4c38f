/*
 * Gates the daily sign-in and feeds the page's rows. CheckDailyReward stores the new day count and
 * date before opening the page, so Enable already reads the advanced day when it hands it to the
 * nodes.
 */
#include "ui/UISign.h"

#include "cash/QuillonPPCardHandler.h"
#include "cash/UIPPAdd.h"
#include "core/UserData.h"
#include "ui/DailyRewardNode.h"
#include "platform/device/Device.h"
#include "platform/runtime/Clock.h"

void UISign::Awake()
{
    s_instance = this;
    UIPage::Awake();
}

void UISign::OnDestroy()
{
    // Another page may have registered itself since; its registration is then kept.
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

std::string UISign::TodayText()
{
    const DateTime today = Clock::StartOfLocalDay();
    return Device::FormatLocalDateTime(today.Year(), today.Month(), today.Day(), 0, 0, 0);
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
            // Cleared even when there was nothing to collect, so the first run makes this check
            // once per launch.
            firstOpen = false;
        }
        return;
    }
    const std::string today = TodayText();
    // Dates are compared as text for equality only, so a clock set back also counts as a new day.
    if (UserData::GetLastDay() == today) {
        return;
    }
    UserData::IncreaseConsecutiveDays();
    UserData::SetLastDay(today);
    if (UISign* page = I()) {
        page->Enable(true);
    }
}

void UISign::Enable(bool bEnable)
{
    UIPage::Enable(bEnable);
    if (!bEnable) {
        return;
    }
    const int day = UserData::GetConsecutiveDays();
    for (const Handle<DailyRewardNode>& node : m_nodes) {
        if (DailyRewardNode* n = node.Get()) {
            n->SetDay(day);
        }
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
