#pragma once
#include <string_view>

#include "framework/Singleton.h"

// The ad policy's singleton. No ad network is wired in yet, so nothing loads and nothing shows;
// callers get the same answers they would get with an empty ad inventory.
class WzAdsHandler : public Singleton<WzAdsHandler> {
public:
    static inline bool IgnoreInterstitial { false };

    void ShowBanner() { ++m_bannerRequests; }
    void HideBanner() { }
    void RequestInterstitial() { ++m_interstitialRequests; }
    void RequestRewardedVideo() { ++m_rewardedRequests; }
    bool IsRewardedVideoReady() const { return false; }
    bool ShowInterstitial(std::string_view) { return false; }

    int BannerRequests() const { return m_bannerRequests; }
    int InterstitialRequests() const { return m_interstitialRequests; }
    int RewardedRequests() const { return m_rewardedRequests; }

private:
    int m_bannerRequests { 0 };
    int m_interstitialRequests { 0 };
    int m_rewardedRequests { 0 };
};
