#pragma once
#include <string>

#include "cash_sdk/QoUIInterface.h"
#include "cash_sdk/panels/QoCenterCanvas.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class Button;
class QoCollectPanel;

// The SDK's default UI: an entry icon with the balance (hidden until the SDK opens), the center
// panel it opens, and the collect panel for offers. A host registers it instead of its own popup.
class QoUIImpl : public Component, public QoUIInterface {
public:
    Handle<GameObject> qoEnterIcon;
    CenterCanvasType centerCanvasType { CenterCanvasType::AmountTarget };
    Handle<QoCenterCanvas> qoCenterCanvas;
    Handle<QoCollectPanel> qoCollectPanel;

    void OpenQo(const QoConfig& config, QoCallbackManager& manager) override;
    void ShowCollectPanel(const std::string& name, const CanShowResult& result) override;
    void CollectAdFinish(bool isSuccess) override;

protected:
    void Awake() override;
};
