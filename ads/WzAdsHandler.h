#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ads/WzAdsEntity.h"
#include "framework/Singleton.h"
#include "framework/WzRewardedAds.h"

// The one place the game asks for ads. It keeps the ordered list of providers, decides whether an
// interstitial may show now (a time cap on the game clock from the remote configuration, read from
// the settings store at every call), starts rewarded videos and collects their result in flags the
// game manager polls, and shows or hides the banner. A rewarded result once SUCCESS is never
// downgraded by a later report for the same video.
class WzAdsHandler final : public Singleton<WzAdsHandler>, public WzRewardedAds {
public:
    enum class VIDEO_AD_STATUS { INVALID = -1, WAITTING = 0, FAILED = 1, SUCCESS = 2 };
    using Ads = WzAdsEntity::Ads;

    // The handler if it was made already; never makes one.
    static WzAdsHandler* Existing() { return bInstalled ? Instance() : nullptr; }

    bool NoBanner { false };
    bool NoVideo { false };
    bool NoInterstitial { false };
    // Swallows the next ShowInterstitial request (the rating menu sets it).
    static inline bool IgnoreInterstitial { false };

    std::vector<WzAdsEntity*> m_adsList;
    int m_lastAdsTime { 0 };
    bool m_firstAdShown { false };
    bool m_isFirstPlay { true };
    bool m_showingVideoAdd { false };
    bool m_showVideoAddFinished { false };
    VIDEO_AD_STATUS m_videoResult { VIDEO_AD_STATUS::INVALID };

    static inline Ads SHOW_I_TYPE { Ads::Google };
    static inline Ads SHOW_RV_TYPE { Ads::Google };
    static inline std::string InterstitialName { "default" };
    static inline std::string RewardedVideoName { "default" };

    bool ShowInterstitial(bool bRequestNew, bool mustShow);
    bool ShouldShowInsterstitial();
    bool CanShowInterstitial();
    bool IsInterstitialLoaded();
    bool IsInterstitialShowing();
    void RequestInterstitial();
    void OnShowAd();
    void ResetTimer(int extraDelay) override;
    void OnFirstPlay();
    void ShowRewardBasedVideo(bool bRequestNew) override;
    bool IsRewardBasedVideoLoaded() override;
    void RequestRewaredVideo() override;
    void RequestRewardedVideo() { RequestRewaredVideo(); }
    bool IsRewaredVideoShown() override { return m_videoResult == VIDEO_AD_STATUS::SUCCESS; }
    bool IsRewaredVideoFinished() override { return m_showingVideoAdd && m_showVideoAddFinished; }
    void ResetRewardedVideoFlags() override;
    void SetRewardedVideoName(std::string_view name) override;
    void OnWzVideoResult(bool success, bool finished);
    void ShowBanner();
    void HideBanner();
    void OnApplicationPause(bool isPaused);
    Ads GetIShowType() const { return SHOW_I_TYPE; }
    Ads GetIShow() const { return SHOW_I_TYPE; }
    Ads GetRewardedVideoShow() const { return SHOW_RV_TYPE; }

    // A fresh process for the handler, its statics, its provider and the SDK behind it; for tests.
    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void OnSingletonDestroy() override;

private:
    void InitAd();
    static int Now();
    WzAdsEntity* PickInterstitialProvider();
    WzAdsEntity* PickRewardedProvider();
};
