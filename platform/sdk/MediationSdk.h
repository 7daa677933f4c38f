#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Handle.h"
#include "platform/sdk/MediationQuirks.h"
#include "platform/sdk/MediationTypes.h"
#include "platform/sdk/SdkWorker.h"

class MediationAdView;

// A small ad-mediation layer over the ad service: a load asks the service for a fill for the
// placement and keeps the creative or reports a no-fill; a show puts the creative on screen as a
// page of its own above the game (rewarded: a countdown, the reward only when it ran to the end, a
// close button; interstitial: closable after a short delay; banner: a strip at an edge).
//
// Every listener call arrives on the layer's worker thread. Loads and shows are called on the main
// thread; the filled creatives are the one state both threads touch, under m_mutex. Step() runs once
// per main-thread frame and sends callbacks that the quirks hold back.
class MediationSdk final {
public:
    static constexpr const char* VERSION = "1.4.0";
    static constexpr const char* FILL_PATH = "/ads/fill";
    // How long an interstitial stays on screen before it can be closed.
    static constexpr double INTERSTITIAL_CLOSE_DELAY = 2.0;

    MediationSdk();
    ~MediationSdk();
    MediationSdk(const MediationSdk&) = delete;
    MediationSdk& operator=(const MediationSdk&) = delete;

    // The ad service ("http://127.0.0.1:PORT"); loads fail while it is empty.
    void SetServiceHost(std::string host);
    void SetChannel(std::string channel) { m_channel = std::move(channel); }
    void SetDebug(bool debug) { m_debug = debug; }
    void Init(std::string appId, std::string appKey);
    void SetConsent(AdConsent consent) { m_consent = consent; }
    bool IsInitialized() const { return m_initialized; }
    void SetQuirks(MediationQuirks quirks) { m_quirks = quirks; }

    void SetRewardedListener(MediationRewardedListener* listener);
    void SetInterstitialListener(MediationInterstitialListener* listener);
    void SetBannerListener(MediationBannerListener* listener);

    void AddPlacementSettings(AdKind kind, const std::string& placementId, std::map<std::string, std::string> settings = {});
    void Load(AdKind kind, const std::string& placementId, std::map<std::string, std::string> extra = {});
    bool IsReady(const std::string& placementId) const;
    // Rewarded or interstitial.
    void Show(const std::string& placementId);

    void LoadBanner(const std::string& placementId, int width, int height);
    void ShowBanner(const std::string& placementId, BannerPosition position);
    void ReShowBanner(const std::string& placementId);
    void HideBanner(const std::string& placementId);
    void ClearBanner(const std::string& placementId);

    // Main thread, once per frame: sends held callbacks that are due.
    void Step();

    // The ad on screen (rewarded or interstitial), or none; the banner strip, or none.
    MediationAdView* ShowingAd() const { return m_adView.Get(); }
    MediationAdView* BannerView() const { return m_bannerView.Get(); }
    bool IsBannerVisible() const;
    // Jobs the worker has yet to finish; tests wait for 0.
    int PendingWork() const { return m_worker.PendingCount(); }
    int HeldCallbacks() const { return static_cast<int>(m_held.size()); }

    // Called by the ad page (main thread).
    void OnViewReward(MediationAdView& view);
    void OnViewClosed(MediationAdView& view);
    void OnViewClicked(MediationAdView& view);

private:
    struct Placement {
        AdKind kind { AdKind::Rewarded };
        std::map<std::string, std::string> settings;
        bool loading { false };
        std::optional<AdCreative> creative;
        int bannerWidth { 0 };
        int bannerHeight { 0 };
    };
    struct Held {
        int framesLeft { 0 };
        size_t sceneLoadsAtHold { 0 };
        bool waitForSceneLoad { false };
        std::function<void()> job;
    };

    void FetchFill(AdKind kind, const std::string& placementId, std::string host, std::string appId);
    // Sends a reward or close callback through the quirks.
    void SendQuirky(std::function<void()> job);
    std::optional<AdCreative> TakeCreative(const std::string& placementId);

    mutable std::mutex m_mutex;
    std::map<std::string, Placement> m_placements;
    std::string m_host;
    std::string m_appId;
    MediationRewardedListener* m_rewarded { nullptr };
    MediationInterstitialListener* m_interstitial { nullptr };
    MediationBannerListener* m_banner { nullptr };

    std::string m_appKey;
    std::string m_channel;
    bool m_debug { false };
    std::atomic<bool> m_initialized { false };
    AdConsent m_consent { AdConsent::NonPersonalized };
    MediationQuirks m_quirks { MediationQuirks::FromEnvironment() };

    Handle<MediationAdView> m_adView;
    Handle<MediationAdView> m_bannerView;
    std::optional<AdCreative> m_bannerCreative;
    std::string m_bannerPlacement;
    BannerPosition m_bannerPosition { BannerPosition::Bottom };
    std::vector<Held> m_held;

    // Last: the worker's jobs use the members above, so it stops first.
    SdkWorker m_worker;
};
