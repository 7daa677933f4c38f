#pragma once
#include "platform/runtime/Component.h"

// Starts the cash-out SDK for desktop and headless play, where no install attribution will ever
// arrive to do it: once the reward popup exists and nobody else has made the SDK object, it makes
// one, registers the popup, and starts it with the development install record. The configuration
// it delivers is handed to QuillonPPCardHandler exactly as the attribution path hands it.
class CashStarter : public Component {
public:
    bool HasStarted() const { return m_started; }

protected:
    void Update() override;

private:
    bool m_started { false };
};
