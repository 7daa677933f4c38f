/*
 * Puts one ad policy in front of a list of providers. Awake fills the list, Start requests the
 * first ads and starts the providers, and later calls look through the list for a loaded ad.
 * Interstitials are held back by a cap on the game clock. Rewarded videos report through
 * OnWzVideoResult into flags that callers poll and clear with ResetRewardedVideoFlags. Nothing is
 * requested or shown before bInitializedData is set.
 */
#include "ads/WzAdsHandler.h"

#include "ads/NorakitLogItem.h"
#include "ads/WzAnalytics.h"
#include "ads/WzGARemoteCfgs.h"
#include "ads/WzNorakitAdsHandler.h"
#include "ads/WzNorakitHelper.h"
#include "ads/WzRemoteCfgs.h"
#include "cash_sdk/QoSdk.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"

int WzAdsHandler::Now() { return static_cast<int>(Clock::GameTime()); }

void WzAdsHandler::Awake()
{
    InitAd();
    // Registered after InitAd, so callers that come through WzRewardedAds find the initialisation
    // done.
    WzRewardedAds::SetCurrent(this);
}

void WzAdsHandler::OnSingletonDestroy() { WzRewardedAds::Unregister(this); }

void WzAdsHandler::InitAd()
{
    if (bInitializedData) {
        return;
    }
    m_isFirstPlay = true;
    try {
        WzNorakitAdsHandler& provider = WzNorakitAdsHandler::Instance();
        Log::Info("Initialize Norakit Ads");
        provider.m_OnVideoResult = [](bool success, bool finished) {
            // Looks the handler up when the result arrives instead of capturing this, so a result
            // that comes with no handler installed is dropped.
            if (WzAdsHandler* ads = Existing()) {
                ads->OnWzVideoResult(success, finished);
            }
        };
        // The list borrows the provider and does not own it.
        m_adsList.push_back(&provider);
    } catch (...) {
        Log::Info("Initialize Norakit Ads Failed");
    }
    // Set even when the provider failed: the list is then empty, the loaded queries answer false,
    // and InitAd is not tried again.
    bInitializedData = true;
}

void WzAdsHandler::Start()
{
    RequestInterstitial();
    RequestRewaredVideo();
    // Unless the timer is reset again, the first interstitial is due 5 seconds plus the first-ad
    // threshold from here.
    ResetTimer(5);
    for (WzAdsEntity* provider : m_adsList) {
        provider->StartUp();
    }
}

void WzAdsHandler::ResetTimer(int extraDelay)
{
    // The extra delay moves the start of the wait into the future: at 100 with 5 extra, 105 is
    // stored, and a 30-second cap ends at 135.
    m_lastAdsTime = Now() + extraDelay;
    Log::Info("ResetICount " + std::to_string(WzRemoteCfgs::GetAdFequencySeconds()) + " " + std::to_string(extraDelay));
}

void WzAdsHandler::OnFirstPlay()
{
    // Works once per handler; later calls leave the timer alone.
    if (m_isFirstPlay) {
        m_isFirstPlay = false;
        ResetTimer(0);
    }
}

bool WzAdsHandler::ShouldShowInsterstitial()
{
    if (!bInitializedData || NoInterstitial) {
        return false;
    }
    // The first interstitial has its own threshold; once one has shown, the repeat frequency
    // applies.
    const int threshold = m_firstAdShown ? WzRemoteCfgs::GetAdFequencySeconds() : WzRemoteCfgs::GetFirstAdSeconds();
    return Now() - m_lastAdsTime >= threshold;
}

bool WzAdsHandler::CanShowInterstitial() { return ShouldShowInsterstitial() && IsInterstitialLoaded(); }

bool WzAdsHandler::IsInterstitialLoaded()
{
    if (!bInitializedData) {
        return false;
    }
    for (WzAdsEntity* provider : m_adsList) {
        if (provider->IsInterstitialLoaded()) {
            return true;
        }
    }
    return false;
}

bool WzAdsHandler::IsInterstitialShowing()
{
    if (!bInitializedData) {
        return false;
    }
    for (WzAdsEntity* provider : m_adsList) {
        if (provider->IsInterstitialShowing()) {
            return true;
        }
    }
    return false;
}

void WzAdsHandler::RequestInterstitial()
{
    if (!bInitializedData) {
        return;
    }
    for (WzAdsEntity* provider : m_adsList) {
        if (!provider->IsInterstitialLoaded()) {
            provider->RequestInterstitial();
        }
    }
}

WzAdsEntity* WzAdsHandler::PickInterstitialProvider()
{
    // The first provider of the preferred type wins if it has an ad. If it has none, or no such
    // provider is listed, the second loop takes the first loaded one in list order.
    for (WzAdsEntity* provider : m_adsList) {
        if (provider->m_adsType == SHOW_I_TYPE) {
            if (provider->IsInterstitialLoaded()) {
                return provider;
            }
            break;
        }
    }
    for (WzAdsEntity* provider : m_adsList) {
        if (provider->IsInterstitialLoaded()) {
            return provider;
        }
    }
    return nullptr;
}

WzAdsEntity* WzAdsHandler::PickRewardedProvider()
{
    // Same order of preference as PickInterstitialProvider, with SHOW_RV_TYPE as the preferred
    // type.
    for (WzAdsEntity* provider : m_adsList) {
        if (provider->m_adsType == SHOW_RV_TYPE) {
            if (provider->IsRewardedVideoLoaded()) {
                return provider;
            }
            break;
        }
    }
    for (WzAdsEntity* provider : m_adsList) {
        if (provider->IsRewardedVideoLoaded()) {
            return provider;
        }
    }
    return nullptr;
}

bool WzAdsHandler::ShowInterstitial(bool bRequestNew, bool mustShow)
{
    // Tested before mustShow, so even a forced request is swallowed; one call uses the flag up.
    if (IgnoreInterstitial) {
        IgnoreInterstitial = false;
        return false;
    }
    // mustShow bypasses both the time cap and NoInterstitial, but an ad must still be loaded.
    if (!ShouldShowInsterstitial() && !mustShow) {
        return false;
    }
    if (IsInterstitialLoaded()) {
        if (WzAdsEntity* provider = PickInterstitialProvider()) {
            // A refusal leaves the timer and m_firstAdShown as they were, so it does not delay the
            // next attempt.
            if (!provider->ShowInterstitial(bRequestNew)) {
                return false;
            }
            m_firstAdShown = true;
            ResetTimer(5);
            return true;
        }
    }
    // Reached when nothing is loaded: the request serves a later call, and this one still returns
    // false.
    if (bRequestNew) {
        RequestInterstitial();
    }
    return false;
}

void WzAdsHandler::OnShowAd()
{
    // Makes the same two state changes as a successful ShowInterstitial, so the next wait uses the
    // repeat frequency.
    m_firstAdShown = true;
    ResetTimer(5);
}

bool WzAdsHandler::IsRewardBasedVideoLoaded()
{
    if (!bInitializedData || NoVideo) {
        return false;
    }
    for (WzAdsEntity* provider : m_adsList) {
        if (provider->IsRewardedVideoLoaded()) {
            return true;
        }
    }
    return false;
}

void WzAdsHandler::RequestRewaredVideo()
{
    if (!bInitializedData || NoVideo) {
        return;
    }
    for (WzAdsEntity* provider : m_adsList) {
        if (!provider->IsRewardedVideoLoaded()) {
            provider->RequestRewardBasedVideo();
        }
    }
}

void WzAdsHandler::ShowRewardBasedVideo(bool bRequestNew)
{
    if (!bInitializedData) {
        return;
    }
    WzAdsEntity* provider = PickRewardedProvider();
    if (!provider) {
        return;
    }
    if (!provider->ShowRewardBasedVideo(bRequestNew)) {
        // A refused start is reported to the cash-out SDK as not rewarded, and the flags keep
        // their earlier state.
        QoSdk::CollectAdFinish(false);
        return;
    }
    // Prepares the flags for a new video. An earlier SUCCESS is cleared here, so it cannot count
    // for this one.
    m_showVideoAddFinished = false;
    m_showingVideoAdd = true;
    m_videoResult = VIDEO_AD_STATUS::WAITTING;
}

void WzAdsHandler::ResetRewardedVideoFlags()
{
    m_showingVideoAdd = false;
    m_showVideoAddFinished = false;
    m_videoResult = VIDEO_AD_STATUS::INVALID;
}

void WzAdsHandler::SetRewardedVideoName(std::string_view name) { RewardedVideoName = std::string(name); }

void WzAdsHandler::OnWzVideoResult(bool success, bool finished)
{
    // Reports of (true, false) and then (false, true) end as SUCCESS and finished: the later
    // failure only marks the end.
    if (m_videoResult != VIDEO_AD_STATUS::SUCCESS) {
        m_videoResult = success ? VIDEO_AD_STATUS::SUCCESS : VIDEO_AD_STATUS::FAILED;
    }
    if (finished) {
        m_showVideoAddFinished = true;
    }
}

void WzAdsHandler::ShowBanner()
{
    if (!bInitializedData || NoBanner) {
        return;
    }
    for (WzAdsEntity* provider : m_adsList) {
        // The first provider that takes the banner ends the search, so the others are not asked.
        if (provider->ShowBanner()) {
            break;
        }
    }
}

void WzAdsHandler::HideBanner()
{
    // With NoBanner set this returns without reaching a provider, so the banner has to be hidden
    // before the flag is set.
    if (!bInitializedData || NoBanner) {
        return;
    }
    // Which provider took the banner is not recorded, so the whole list is told to hide it.
    for (WzAdsEntity* provider : m_adsList) {
        provider->HideBanner();
    }
}

void WzAdsHandler::OnApplicationPause(bool isPaused)
{
    for (WzAdsEntity* provider : m_adsList) {
        provider->OnApplicationPause(isPaused);
    }
}

void WzAdsHandler::ResetForTests()
{
    // Cleared first, so WzRewardedAds no longer points at the handler while it is being reset.
    WzRewardedAds::SetCurrent(nullptr);
    Singleton<WzAdsHandler>::ResetForTests();
    // The provider, the SDK host and the analytics SDK live as long as the process, like the handler.
    WzNorakitAdsHandler::ResetForTests();
    WzNorakitHelper::ResetForTests();
    WzAnalytics::ResetForTests();
    WzGARemoteCfgs::ResetForTests();
    NorakitLogItem::ResetCounterForTests();
    IgnoreInterstitial = false;
    SHOW_I_TYPE = Ads::Google;
    SHOW_RV_TYPE = Ads::Google;
    InterstitialName = "default";
    RewardedVideoName = "default";
}
