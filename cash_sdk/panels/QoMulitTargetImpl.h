#pragma once
#include <optional>
#include <string>

#include "cash_sdk/QoConfig.h"
#include "cash_sdk/panels/QoCenterCanvasInterface.h"
#include "platform/runtime/Handle.h"

class RichText;

// The six-item center variant: item buttons "g0" to "g5", and an item's detail with the cash row
// and up to four condition rows; the redeem button shows only when every shown row passes.
class QoMulitTargetImpl : public QoCenterCanvasInterface {
public:
    static constexpr int ITEM_COUNT = 6;
    static constexpr int SHOWN_CONDITIONS = 4;
    static constexpr const char* PASS_COLOR = "#00FF01FF";
    static constexpr const char* FAIL_COLOR = "#F70707FF";

    Handle<RichText> amountText;
    Handle<GameObject> buttons;
    Handle<GameObject> itemDetailPanel;
    int currentClickIndex { 0 };
    std::optional<QoConfig> qoConfig;

    void Init(QoCenterCanvas& canvas, const QoConfig& cfg) override;
    void BeforeShowQoPanel() override;
    QoItem GetSubmitItem() override;
    void UpdateAmount() override;

    // Bound to every item button; `pressed` is the button ("g3" opens the fourth item).
    void ClickDH(GameObject& pressed);
    void ShowItemDetail();
    void SetItemDetailCondition(GameObject& row, const std::string& name, const std::string& text, bool pass,
        const std::string& now, const std::string& target);
    // Whether the detail shown last lets the item be redeemed.
    bool CanRedeemShownItem() const { return m_canRedeem; }

private:
    QoCenterCanvas* m_canvas { nullptr };
    bool m_canRedeem { false };
};
