#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/WzAdsEntity.h"

class WzNorakitHelper;

enum class AdStatus : int32_t {
    Invalid = -1,
    Requesting = 0,
    Loaded = 1,
    FailedToLoad = 2,
    Opened = 3,
    Started = 4,
    Closed = 5,
    Shown = 6,
    LeavingApplication = 7,
};

// The ad policy's provider over the ads/analytics SDK: provider requests become SDK calls and SDK
// events become provider state. Made on first access and kept for the process.
class WzNorakitAdsHandler final : public WzAdsEntity {
public:
    static WzNorakitAdsHandler& Instance();
    // A fresh process; for tests.
    static void ResetForTests();

    std::function<void(bool success, bool finished)> m_OnVideoResult;
    AdStatus m_bannerStatus { AdStatus::Invalid };
    AdStatus m_interstitialStatus { AdStatus::Invalid };
    AdStatus m_videoStatus { AdStatus::Invalid };
    AdStatus m_nativeStatus { AdStatus::Invalid };
    std::string INTERSTITIAL_ID { "default" };
    std::string REWARED_VIDEO_ID { "default" };
    static inline bool InterstitialShown { false };
    WzNorakitHelper* m_sdkHelper { nullptr };

    void RequestInterstitial() override { }
    bool RequestRewardBasedVideo() override { return true; }
    bool ShowInterstitial(bool bRequestNew) override;
    bool ShowRewardBasedVideo(bool bRequestNew) override;
    bool IsInterstitialLoaded() override;
    bool IsInterstitialShowing() override { return m_interstitialStatus == AdStatus::Started; }
    bool IsRewardedVideoLoaded() override;
    void OnApplicationPause(bool) override { }
    bool ShowBanner() override;
    void HideBanner() override;
    void StartUp() override;

    // SDK events, as the host forwards them.
    void OnRewardedVideoFailed();
    void OnRewardedVideoClosed(bool isReward);
    void OnInterstitialShown() { InterstitialShown = true; }
    void OnInterstitialClosed() { m_interstitialStatus = AdStatus::Shown; }
    // Whether a new ad should be fetched for this status.
    static bool ShouldRequest(AdStatus status);

private:
    WzNorakitAdsHandler();
};
