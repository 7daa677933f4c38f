#pragma once
#include <cstdint>
#include <string>

#include "ads/NorakitTypes.h"
#include "platform/runtime/Handle.h"

class Norakit;
class QoConfig;
class WzNorakitAdsHandler;

// The host of the ads/analytics SDK: it makes the SDK's object ("WzNorakitHelper"), listens to its
// rewarded, interstitial and banner events and passes them to the ad provider, and, once the SDK
// delivers the install attribution, starts the cash-out SDK with it and forwards that SDK's
// analytics events to the ads/analytics SDK. Made on first access and kept for the process.
class WzNorakitHelper final : public NorakitRewardedVideoListener, public NorakitInterstitialAdListener, public NorakitBannerAdListener {
public:
    // What the ads did in this process, for the run report.
    struct Counters {
        int64_t interstitialsShown { 0 };
        int64_t rewardedStarted { 0 };
        int64_t rewardedCompleted { 0 };
        int64_t bannerShown { 0 };
    };

    static WzNorakitHelper& Instance();
    // Returns the SDK host (made on the first call); a given provider becomes the one notified.
    static Norakit* Initialize(WzNorakitAdsHandler* adsHandler = nullptr);
    void SetAdsHandler(WzNorakitAdsHandler* adsHandler) { m_adsHandler = adsHandler; }
    Norakit* Sdk() const;
    const Counters& GetCounters() const { return m_counters; }
    // A fresh process; for tests.
    static void ResetForTests();

    // The start-up step, run once from the ad policy's first frame through the provider.
    void StartUp();
    void OnAttribution(const AttributionInfo& info);

    void onRewardedVideoAdPlayStart(const std::string& adEntry, const AdCallbackInfo& callbackInfo) override;
    void onRewardedVideoAdPlayFail(const std::string& adEntry, const std::string& code, const std::string& message) override;
    void onRewardedVideoAdPlayClosed(const std::string& adEntry, bool isReward, const AdCallbackInfo& callbackInfo) override;
    void onRewardedVideoAdPlayClicked(const std::string& adEntry, const AdCallbackInfo& callbackInfo) override;
    void onInterstitialAdShow(const std::string& adEntry, const AdCallbackInfo& callbackInfo) override;
    void onInterstitialAdClose(const std::string& adEntry, const AdCallbackInfo& callbackInfo) override;
    void onInterstitialAdClick(const std::string& adEntry, const AdCallbackInfo& callbackInfo) override;
    void onAdImpress(const std::string& unitId, const AdCallbackInfo& callbackInfo) override;
    void onAdClick(const std::string& unitId, const AdCallbackInfo& callbackInfo) override;

    WzNorakitAdsHandler* m_adsHandler { nullptr };

private:
    WzNorakitHelper();
    void MakeSdk();

    Handle<Norakit> m_sdk;
    bool m_startedUp { false };
    Counters m_counters;
};
