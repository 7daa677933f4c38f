#pragma once
#include <string>

// The records a mediation layer hands to its listeners.
enum class AdKind { Rewarded, Interstitial, Banner };
enum class BannerPosition { Top, Bottom };
enum class AdConsent { Personalized, NonPersonalized };

// Which network filled an ad and what it earned.
struct AdCallbackInfo {
    int networkFirmId { 0 };
    std::string adsourceId;
    int adsourceIndex { 0 };
    double adsourcePrice { 0 };
    int isHeaderBidding { 0 };
    double publisherRevenue { 0 };
    std::string networkType;
    std::string networkPlacementId;
};

struct AdError {
    std::string code;
    std::string message;
};

// One filled ad, as the ad service answered it.
struct AdCreative {
    std::string id;
    std::string title;
    // How long a rewarded or interstitial creative runs, in seconds.
    double seconds { 15 };
    AdCallbackInfo info;
};

const char* AdKindText(AdKind kind);

// Listeners; every call arrives on the layer's worker thread.
class MediationRewardedListener {
public:
    virtual ~MediationRewardedListener() = default;
    virtual void OnRewardedLoaded(const std::string&) { }
    virtual void OnRewardedLoadFailed(const std::string&, const AdError&) { }
    virtual void OnRewardedPlayStart(const std::string&, const AdCallbackInfo&) { }
    virtual void OnRewardedPlayEnd(const std::string&, const AdCallbackInfo&) { }
    virtual void OnRewardedPlayFailed(const std::string&, const AdError&, const AdCallbackInfo&) { }
    // The viewer earned the reward: the creative ran to its end.
    virtual void OnRewardedReward(const std::string&, const AdCallbackInfo&) { }
    virtual void OnRewardedClosed(const std::string&, const AdCallbackInfo&) { }
    virtual void OnRewardedClicked(const std::string&, const AdCallbackInfo&) { }
};

class MediationInterstitialListener {
public:
    virtual ~MediationInterstitialListener() = default;
    virtual void OnInterstitialLoaded(const std::string&) { }
    virtual void OnInterstitialLoadFailed(const std::string&, const AdError&) { }
    virtual void OnInterstitialShow(const std::string&, const AdCallbackInfo&) { }
    virtual void OnInterstitialShowFailed(const std::string&, const AdError&, const AdCallbackInfo&) { }
    virtual void OnInterstitialVideoStart(const std::string&, const AdCallbackInfo&) { }
    virtual void OnInterstitialVideoEnd(const std::string&, const AdCallbackInfo&) { }
    virtual void OnInterstitialClose(const std::string&, const AdCallbackInfo&) { }
    virtual void OnInterstitialClick(const std::string&, const AdCallbackInfo&) { }
};

class MediationBannerListener {
public:
    virtual ~MediationBannerListener() = default;
    virtual void OnBannerLoaded(const std::string&) { }
    virtual void OnBannerLoadFailed(const std::string&, const AdError&) { }
    virtual void OnBannerImpression(const std::string&, const AdCallbackInfo&) { }
    virtual void OnBannerClick(const std::string&, const AdCallbackInfo&) { }
};
