/*
 * Registers itself as the rewarded listener at Start and passes the reward flag of a close to the
 * cash-out SDK.
 */
#include "ads/TestRewardListener.h"

#include "ads/NorakitAd.h"
#include "cash_sdk/QoSdk.h"

void TestRewardListener::Start() { NorakitAd::SetNorakitRewardedVideoListener(this); }

void TestRewardListener::onRewardedVideoAdPlayClosed(const std::string&, bool isReward, const AdCallbackInfo&)
{
    QoSdk::CollectAdFinish(isReward);
}
