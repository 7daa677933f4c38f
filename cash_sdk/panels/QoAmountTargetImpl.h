#pragma once
#include <optional>

#include "cash_sdk/QoConfig.h"
#include "cash_sdk/panels/QoCenterCanvasInterface.h"
#include "platform/runtime/Handle.h"

class Button;
class RichText;

// The one-target center variant: the balance against the first item's value, the two cash-out
// buttons usable only once the balance covers a redeemable item, and the rules panel.
class QoAmountTargetImpl : public QoCenterCanvasInterface {
public:
    Handle<GameObject> rulePanel;
    Handle<RichText> amountText;
    Handle<GameObject> middleTips;
    Handle<RichText> tipsAmountText;
    Handle<Button> paypalCashOutButton;
    Handle<Button> awsCashOutButton;
    std::optional<QoConfig> qoConfig;
    bool canCash { false };
    QoCenterCanvas* qoCenterCanvas { nullptr };

    void Init(QoCenterCanvas& canvas, const QoConfig& cfg) override;
    void BeforeShowQoPanel() override { }
    QoItem GetSubmitItem() override;
    void UpdateAmount() override;

    void ClickCashOut();
    void OpenRule();
    void CloseRule();
};
