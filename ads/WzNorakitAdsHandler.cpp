/*
 * Adapts the ad policy's provider calls to NorakitAd, and turns the SDK events that the helper
 * forwards into status fields and a result callback. A show call first runs the matching loaded
 * check, which also copies a configured placement name into the id shown next. A rewarded video's
 * outcome arrives later through OnRewardedVideoFailed or OnRewardedVideoClosed, so the show call's
 * true means started, not watched.
 */
#include "ads/WzNorakitAdsHandler.h"

#include "ads/NorakitAd.h"
#include "ads/WzAdsHandler.h"
#include "ads/WzNorakitHelper.h"
#include "cash_sdk/QoSdk.h"
#include "platform/runtime/Log.h"

namespace {

std::unique_ptr<WzNorakitAdsHandler>& Slot()
{
    static std::unique_ptr<WzNorakitAdsHandler> provider;
    return provider;
}

} // namespace

WzNorakitAdsHandler& WzNorakitAdsHandler::Instance()
{
    if (!Slot()) {
        Slot().reset(new WzNorakitAdsHandler());
        Slot()->m_sdkHelper = &WzNorakitHelper::Instance();
        WzNorakitHelper::Initialize(Slot().get());
    }
    return *Slot();
}

void WzNorakitAdsHandler::ResetForTests()
{
    Slot().reset();
    // This flag is static, so destroying the instance does not clear it.
    InterstitialShown = false;
}

WzNorakitAdsHandler::WzNorakitAdsHandler() { m_adsType = Ads::Norakit; }

bool WzNorakitAdsHandler::IsInterstitialLoaded()
{
    if (!WzAdsHandler::InterstitialName.empty()) {
        INTERSTITIAL_ID = WzAdsHandler::InterstitialName;
    }
    return NorakitAd::HasInterstitial();
}

bool WzNorakitAdsHandler::ShowInterstitial(bool)
{
    if (!IsInterstitialLoaded()) {
        return false;
    }
    NorakitAd::ShowInterstitial(INTERSTITIAL_ID);
    m_interstitialStatus = AdStatus::Started;
    // Cleared until the SDK's show event sets it; Started, by contrast, holds from this call until
    // the close event.
    InterstitialShown = false;
    return true;
}

bool WzNorakitAdsHandler::IsRewardedVideoLoaded()
{
    if (!WzAdsHandler::RewardedVideoName.empty()) {
        REWARED_VIDEO_ID = WzAdsHandler::RewardedVideoName;
    }
    return NorakitAd::HasReward();
}

bool WzNorakitAdsHandler::ShowRewardBasedVideo(bool)
{
    if (!IsRewardedVideoLoaded()) {
        return false;
    }
    NorakitAd::ShowReward(REWARED_VIDEO_ID);
    return true;
}

bool WzNorakitAdsHandler::ShowBanner()
{
    NorakitAd::ShowBanner(BannerPos::BOTTOM);
    return true;
}

void WzNorakitAdsHandler::HideBanner() { NorakitAd::HideBanner(); }

void WzNorakitAdsHandler::StartUp()
{
    if (m_sdkHelper) {
        m_sdkHelper->StartUp();
    }
}

void WzNorakitAdsHandler::OnRewardedVideoFailed()
{
    m_videoStatus = AdStatus::Closed;
    if (m_OnVideoResult) {
        // The second argument says the attempt is over. A failure and a video closed without its
        // reward both report (false, true).
        m_OnVideoResult(false, true);
    }
}

void WzNorakitAdsHandler::OnRewardedVideoClosed(bool isReward)
{
    m_videoStatus = AdStatus::Shown;
    if (m_OnVideoResult) {
        m_OnVideoResult(isReward, true);
    }
    QoSdk::CollectAdFinish(isReward);
}

bool WzNorakitAdsHandler::ShouldRequest(AdStatus status)
{
    Log::Info("ad status " + std::to_string(static_cast<int>(status)));
    // Closed, left by a failed video, allows a new request, while Shown, left by a finished one,
    // does not.
    return status == AdStatus::Invalid || status == AdStatus::FailedToLoad || status == AdStatus::Closed
        || status == AdStatus::LeavingApplication;
}
