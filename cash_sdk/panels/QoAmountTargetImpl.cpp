/*
 * Compares the SDK balance with the value of item 0 and sets the buttons and tips to match. Init
 * stores the canvas and configuration and decides canCash, which ClickCashOut relies on later.
 * UpdateAmount redraws the balance text but leaves canCash and the tips as Init set them, so those
 * follow a changed balance at the next Init.
 */
#include "cash_sdk/panels/QoAmountTargetImpl.h"

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoLanguage.h"
#include "cash_sdk/panels/QoCenterCanvas.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"

namespace {

// The first "$" is a placeholder and is itself replaced: "Need $" with "5" becomes "Need 5". Text
// without one comes back unchanged.
std::string ReplaceDollar(std::string text, const std::string& value)
{
    if (const size_t at = text.find('$'); at != std::string::npos) {
        text.replace(at, 1, value);
    }
    return text;
}

} // namespace

QoItem QoAmountTargetImpl::GetSubmitItem()
{
    if (qoConfig) {
        if (std::optional<QoItem> item = qoConfig->GetQoItemByIndex(0)) {
            return *item;
        }
    }
    // A default item stands in for a missing configuration or item, so callers need not handle an
    // absent one.
    return {};
}

void QoAmountTargetImpl::Init(QoCenterCanvas& canvas, const QoConfig& cfg)
{
    qoCenterCanvas = &canvas;
    // Has to be stored before GetSubmitItem runs below, because that reads qoConfig and not `cfg`.
    qoConfig = cfg;
    GetGameObject().SetActive(true);
    const int32_t cash = QoAchievementManager().GetCash();
    const QoItem target = GetSubmitItem();
    // An item worth nothing can never be cashed out, whatever the balance.
    canCash = target.IsRedeemable() && cash >= target.value;
    for (Button* button : { paypalCashOutButton.Get(), awsCashOutButton.Get() }) {
        if (button) {
            button->SetInteractable(canCash);
        }
    }
    if (!canCash) {
        if (GameObject* tips = middleTips.Get()) {
            tips->SetActive(true);
            if (RichText* text = tips->GetComponentInChildren<RichText>(true)) {
                // Shows the shortfall: with a target of 1000 cents and a balance of 400, the text
                // names 600 cents.
                text->SetText(ReplaceDollar(QoLanguage::GetText("CenterCanvas_TargetAmount_MiddleTips"), QoBase::CentToString(target.value - cash)));
            }
        }
        if (RichText* tips = tipsAmountText.Get()) {
            tips->SetText(ReplaceDollar(QoLanguage::GetText("CenterCanvas_TargetAmount_TipsAmount"), QoBase::CentToString(target.value)));
        }
    } else {
        if (GameObject* tips = middleTips.Get()) {
            tips->SetActive(false);
        }
        if (RichText* tips = tipsAmountText.Get()) {
            tips->SetText(QoLanguage::GetText("CenterCanvas_TargetAmount_TipsAmount_Success"));
        }
    }
}

void QoAmountTargetImpl::UpdateAmount()
{
    if (RichText* text = amountText.Get()) {
        text->SetText(QoBase::CentToString(QoAchievementManager().GetCash()));
    }
}

void QoAmountTargetImpl::ClickCashOut()
{
    // Checked here as well as on the buttons, so the input panel stays closed even if the handler
    // is called by another route.
    if (canCash && qoCenterCanvas) {
        qoCenterCanvas->ShowQoPanel();
    }
}

void QoAmountTargetImpl::OpenRule()
{
    if (GameObject* rule = rulePanel.Get()) {
        rule->SetActive(true);
    }
}

void QoAmountTargetImpl::CloseRule()
{
    if (GameObject* rule = rulePanel.Get()) {
        rule->SetActive(false);
    }
}
