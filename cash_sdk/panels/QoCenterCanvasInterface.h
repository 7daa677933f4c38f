#pragma once
#include "cash_sdk/QoItem.h"
#include "platform/runtime/Component.h"

class QoCenterCanvas;
class QoConfig;

// One variant of the center panel: it fills itself from the configuration, names the item a
// redeem submits, and shows the balance.
class QoCenterCanvasInterface : public Component {
public:
    virtual void Init(QoCenterCanvas& canvas, const QoConfig& cfg) = 0;
    virtual void BeforeShowQoPanel() = 0;
    virtual QoItem GetSubmitItem() = 0;
    virtual void UpdateAmount() = 0;
};
