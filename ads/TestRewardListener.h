#pragma once
#include "ads/NorakitTypes.h"
#include "platform/runtime/Component.h"

// A minimal rewarded listener for the cash-out SDK's demo harness: a closed rewarded video is reported
// to the cash-out SDK, nothing else. Registering it replaces the SDK host as the rewarded listener.
class TestRewardListener final : public Component, public NorakitRewardedVideoListener {
public:
    void onRewardedVideoAdPlayStart(const std::string&, const AdCallbackInfo&) override { }
    void onRewardedVideoAdPlayFail(const std::string&, const std::string&, const std::string&) override { }
    void onRewardedVideoAdPlayClosed(const std::string& adEntry, bool isReward, const AdCallbackInfo& callbackInfo) override;
    void onRewardedVideoAdPlayClicked(const std::string&, const AdCallbackInfo&) override { }

protected:
    void Start() override;
};
