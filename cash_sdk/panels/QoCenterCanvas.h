#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "cash_sdk/QoConfig.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class InputField;
class QoAmountTargetImpl;
class QoCallbackManager;
class QoCenterCanvasInterface;
class QoMulitTargetImpl;

enum class CenterCanvasType { AmountTarget = 0, MulitTarget = 1 };

// The SDK's center panel: one of two variants (one target item, or six), then the input panel
// (PayPal account and e-mail), the wait panel while the redeem request runs, and the success or
// failure panel. Inputs are checked before anything is sent.
class QoCenterCanvas : public Component {
public:
    Handle<QoAmountTargetImpl> amountTarget;
    Handle<QoMulitTargetImpl> mulitTarget;
    Handle<GameObject> qoPanel;
    Handle<InputField> emailInput;
    Handle<InputField> accountInput;
    Handle<GameObject> waitPanel;
    Handle<GameObject> successPanel;
    Handle<GameObject> failPanel;
    QoCallbackManager* qoCallbackManager { nullptr };
    Handle<QoCenterCanvasInterface> currentInterface;
    std::optional<QoConfig> qoConfig;

    void Init(CenterCanvasType type, const QoConfig& cfg, QoCallbackManager& manager);
    void ShowCenter(CenterCanvasType type, const QoConfig& cfg, QoCallbackManager& manager);
    void CloseCenter();
    // Hides the parent of the pressed control (a panel's close button closes its panel).
    void CloseParent(GameObject& pressed);
    void ShowQoPanel();
    void SubmitInfo();
    void SubmitSuccess(const std::string& result);
    void SubmitFail(int64_t code, const std::string& message);
    void ShowFailWithTextID(const std::string& title, const std::string& text);
};
