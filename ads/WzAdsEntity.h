#pragma once
#include <cstdint>

// An ad provider behind the ad policy (WzAdsHandler): loads and shows interstitials and rewarded
// videos and takes the banner. The base constructor leaves the tag Invalid; a provider sets its own.
class WzAdsEntity {
public:
    // Values 1 to 4 are tags of further ad networks this game never uses.
    enum class Ads : int32_t { Invalid = -1, Google = 0, Norakit = 5 };

    virtual ~WzAdsEntity() = default;

    virtual void RequestInterstitial() = 0;
    virtual bool RequestRewardBasedVideo() = 0;
    virtual bool ShowInterstitial(bool bRequestNew) = 0;
    virtual bool ShowRewardBasedVideo(bool bRequestNew) = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual bool IsInterstitialShowing() = 0;
    virtual bool IsRewardedVideoLoaded() = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;
    // True: this provider took the banner.
    virtual bool ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Run once by the policy on its first frame.
    virtual void StartUp() = 0;

    // Restarts the policy's interstitial timer with no extra delay, when the policy exists.
    void OnInterstitialEnd();

    Ads m_adsType { Ads::Invalid };
};
