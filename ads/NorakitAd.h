#pragma once
#include <map>
#include <string>

#include "ads/NorakitTypes.h"

// The SDK's ad facade for its host: whether an ad of a kind is ready, showing it for a named
// placement, the banner, and the host's listeners. Every call answers "no ad" while the SDK does not
// exist or has no mediation.
class NorakitAd {
public:
    static bool HasReward();
    static void ShowReward(const std::string& adEntry);
    static bool HasInterstitial();
    static void ShowInterstitial(const std::string& adEntry);
    static void ShowBanner(BannerPos pos);
    static void HideBanner();
    static void RemoveBanner();
    static bool IsBannerShowing();
    static std::map<std::string, std::string> LoadingStatus();

    static void SetNorakitRewardedVideoListener(NorakitRewardedVideoListener* listener);
    static void SetNorakitInterstitialAdListener(NorakitInterstitialAdListener* listener);
    static void SetNorakitBannerAdListener(NorakitBannerAdListener* listener);
};
