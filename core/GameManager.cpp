/*
 * Passes rewarded-video requests on to the framework base, naming the placement first and telling
 * the player when no ad starts.
 */
#include "core/GameManager.h"

#include "framework/WzRewardedAds.h"

const char* GameManager::VideoPlaceName(int p)
{
    // Indexed by the VideoPlace value, so both lists must keep one order: 2 gives Earnedx3Coins.
    static constexpr const char* NAMES[] = { "ReplayRound", "BonusRevive", "Earnedx3Coins", "Earnedx2Coins", "SupplyBox", "ShopEarnCoins",
        "BetEarnCoins", "MoreSpin", "Free3Keys", "CollectPaypal", "SkipQuestion" };
    return p >= 0 && p < static_cast<int>(std::size(NAMES)) ? NAMES[p] : "";
}

bool GameManager::ShowVideoAds(int p, int extraData, OnRewaredCallBack callBack)
{
    // With -1 the ad object keeps the placement name it already had.
    if (p != -1) {
        if (WzRewardedAds* ads = WzRewardedAds::Current()) {
            ads->SetRewardedVideoName(VideoPlaceName(p));
        }
    }
    const bool started = WzGameManager::ShowVideoAds(p, extraData, std::move(callBack));
    if (!started && showTextPopup) {
        showTextPopup(ADS_NOT_AVAILABLE, "OK");
    }
    return started;
}
