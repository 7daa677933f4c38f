/*
 * Fills in the cash-out amounts and switches between the page's views on button presses. Opening
 * the page selects the main view first and then refreshes the amounts. The limit is static, so the
 * last target read is shared and outlives the page.
 */
#include "cash/UIPPRedeem.h"

#include "cash/QuillonPPCardHandler.h"
#include "cash/UIPPText.h"
#include "data/theLocalizer.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RichText.h"
#include "ui/UIHandler.h"

namespace {

// "{0}" in a localised format, replaced by the amount.
std::string Format(std::string format, const std::string& value)
{
    // Only the first placeholder is replaced; a format without one comes back unchanged.
    if (const size_t at = format.find("{0}"); at != std::string::npos) {
        format.replace(at, 3, value);
    }
    return format;
}

} // namespace

std::string UIPPRedeem::NeedMoreText(int32_t cents) { return UIPPText::GetUSDText2(cents) + " more to cash out"; }

void UIPPRedeem::Enable(bool bEnable)
{
    UIPage::Enable(bEnable);
    if (bEnable) {
        ShowView(m_mainBar.Get());
        UpdateTexts();
    }
}

void UIPPRedeem::ShowView(GameObject* view)
{
    // One pass shows the wanted view and hides the others; a null view hides them all.
    for (GameObject* bar : { m_mainBar.Get(), m_ruleBar.Get(), m_tipsBar.Get() }) {
        if (bar) {
            bar->SetActive(bar == view);
        }
    }
}

void UIPPRedeem::UpdateTexts()
{
    // The current limit is its own fallback, so a target read earlier stays in force while the
    // feature is off.
    REDEEM_LIMIT = QuillonPPCardHandler::GetTargetAmount(REDEEM_LIMIT);
    if (RichText* need = m_needText.Get()) {
        need->SetText(Format(theLocalizer::I().GetText("MENU_PP_REDEEM_NEEDED_DESC_TEXT"), UIPPText::GetUSDText2(REDEEM_LIMIT)));
    }
    if (RichText* more = m_needMoreText.Get()) {
        // With a limit of 10000 and 2500 in cash, 7500 cents are missing; while the feature is off
        // cash counts as 0.
        more->SetText(NeedMoreText(REDEEM_LIMIT - QuillonPPCardHandler::GetCash(0)));
    }
}

void UIPPRedeem::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    if (IsName(button, "ExitButton") || IsName(button, "NoThanksButton") || IsName(button, "TipsGotItButton")) {
        if (UIHandler* handler = UIHandler::I()) {
            handler->PopMenu();
        }
    } else if (IsName(button, "RuleExitButton") || IsName(button, "TipsExitButton")) {
        // Returns to the main view with the page still open, unlike TipsGotItButton, which pops
        // the menu.
        ShowView(m_mainBar.Get());
    } else if (IsName(button, "InfoButton")) {
        ShowView(m_ruleBar.Get());
    } else if (IsName(button, "CashOutButton")) {
        ShowView(m_tipsBar.Get());
    }
}
