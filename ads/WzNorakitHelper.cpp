/*
 * Hosts the Norakit SDK object, registers itself as the listener for its three ad kinds, counts
 * events and passes the rewarded and interstitial outcomes to the ad provider. Construction
 * creates the SDK and listeners; StartUp later prepares the cash-out side and waits for
 * attribution. When attribution arrives, OnAttribution combines it with the SDK's static info to
 * initialize QoSdk, whose callbacks install or clear the card configuration. Events that come
 * before a provider is set are still counted or logged, but nobody is notified.
 */
#include "ads/WzNorakitHelper.h"

#include <memory>

#include "ads/Norakit.h"
#include "ads/NorakitAd.h"
#include "ads/WzNorakitAdsHandler.h"
#include "cash/QuillonPPCardHandler.h"
#include "cash_sdk/QoLanguage.h"
#include "cash_sdk/QoSdk.h"
#include "core/UserData.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"

namespace {

std::unique_ptr<WzNorakitHelper>& Slot()
{
    static std::unique_ptr<WzNorakitHelper> helper;
    return helper;
}

} // namespace

WzNorakitHelper& WzNorakitHelper::Instance()
{
    if (!Slot()) {
        Slot().reset(new WzNorakitHelper());
    }
    return *Slot();
}

void WzNorakitHelper::ResetForTests() { Slot().reset(); }

WzNorakitHelper::WzNorakitHelper() { MakeSdk(); }

void WzNorakitHelper::MakeSdk()
{
    GameObject* object = GameObject::Create("WzNorakitHelper", SceneManager::PersistentScene());
    m_sdk = object->AddComponent<Norakit>();
    NorakitAd::SetNorakitRewardedVideoListener(this);
    NorakitAd::SetNorakitInterstitialAdListener(this);
    NorakitAd::SetNorakitBannerAdListener(this);
}

Norakit* WzNorakitHelper::Initialize(WzNorakitAdsHandler* adsHandler)
{
    WzNorakitHelper& helper = Instance();
    // A null argument leaves the earlier provider in place, so a caller that just wants the SDK
    // cannot unhook it by accident.
    if (adsHandler) {
        helper.m_adsHandler = adsHandler;
    }
    return helper.Sdk();
}

// The handle can yield null, so StartUp and OnAttribution test the result before using it.
Norakit* WzNorakitHelper::Sdk() const { return m_sdk.Get(); }

void WzNorakitHelper::StartUp()
{
    if (m_startedUp) {
        return;
    }
    // Set before the work below, so a repeated call cannot create or register anything twice.
    m_startedUp = true;
    if (!QoSdk::instance) {
        // The cash-out SDK's object lives as long as the process, like this host's; it must exist
        // before it can take the log delegate.
        GameObject::Create("QoSdk", SceneManager::PersistentScene())->AddComponent<QoSdk>();
    }
    QuillonPPCardHandler::Start();
    // Installed before the attribution listener, because attribution is what initializes QoSdk and
    // its events need somewhere to go from then on.
    QoSdk::SetCollectLogDelegate([](const std::string& eventName, const QoSdk::LogParams& params) { Norakit::Record(eventName, params); });
    if (Norakit* sdk = Sdk()) {
        // The lambda captures this, so the helper must outlive the listener's registration.
        sdk->SetAttributionInfoListener([this](const AttributionInfo& info) { OnAttribution(info); });
    }
}

void WzNorakitHelper::OnAttribution(const AttributionInfo& info)
{
    Log::Info("get attribution correct");
    const Norakit* sdk = Sdk();
    // Without an SDK object the identity fields keep their defaults, while the channel still comes
    // from the attribution.
    const StaticInfo staticInfo = sdk ? sdk->GetStaticInfo() : StaticInfo {};
    InitInfo init;
    init.gameId = staticInfo.gameName;
    init.idfa = staticInfo.idfa;
    init.gameVersion = "gameversion";
    init.deviceId = staticInfo.deviceid;
    init.channel = info.network;
    QoSdk::Init(
        init,
        [](const QoConfig& cfg) {
            Log::Info("qo is open success with config: " + cfg.configVersion);
            // The configuration must be installed before the next line, which reads the cash
            // amount back from the card handler. On failure the configuration is cleared and the
            // stored USD is left as it was.
            QuillonPPCardHandler::SetQoConfig(cfg);
            UserData::SetUSD(QuillonPPCardHandler::GetCash(0));
        },
        [](const std::string& msg) {
            Log::Info("qo is open fail with msg: " + msg);
            QuillonPPCardHandler::ClearQoConfig();
        });
    QoLanguage::SetLanguage(QO_LANGUAGE::en);
    Log::Info("get attribution correct");
}

void WzNorakitHelper::onRewardedVideoAdPlayStart(const std::string& adEntry, const AdCallbackInfo&)
{
    Log::Info("onRewardedVideoAdPlayStart:" + adEntry);
    ++m_counters.rewardedStarted;
}

void WzNorakitHelper::onRewardedVideoAdPlayFail(const std::string& adEntry, const std::string&, const std::string&)
{
    Log::Info("onRewardedVideoAdPlayFail:" + adEntry);
    if (m_adsHandler) {
        m_adsHandler->OnRewardedVideoFailed();
    }
}

void WzNorakitHelper::onRewardedVideoAdPlayClosed(const std::string& adEntry, bool isReward, const AdCallbackInfo&)
{
    Log::Info("onRewardedVideoAdPlayClosed:" + adEntry);
    // Counts earned rewards, while the provider hears of every close. Two videos started and one
    // abandoned give rewardedStarted 2 and rewardedCompleted 1.
    if (isReward) {
        ++m_counters.rewardedCompleted;
    }
    if (m_adsHandler) {
        m_adsHandler->OnRewardedVideoClosed(isReward);
    }
}

void WzNorakitHelper::onRewardedVideoAdPlayClicked(const std::string& adEntry, const AdCallbackInfo&)
{
    Log::Info("onRewardedVideoAdPlayClicked:" + adEntry);
}

void WzNorakitHelper::onInterstitialAdShow(const std::string& adEntry, const AdCallbackInfo&)
{
    Log::Info("onInterstitialAdShow:" + adEntry);
    ++m_counters.interstitialsShown;
    if (m_adsHandler) {
        m_adsHandler->OnInterstitialShown();
    }
}

void WzNorakitHelper::onInterstitialAdClose(const std::string&, const AdCallbackInfo&)
{
    if (m_adsHandler) {
        m_adsHandler->OnInterstitialClosed();
    }
}

void WzNorakitHelper::onInterstitialAdClick(const std::string& adEntry, const AdCallbackInfo&)
{
    Log::Info("onInterstitialAdClick:" + adEntry);
}

void WzNorakitHelper::onAdImpress(const std::string&, const AdCallbackInfo&) { ++m_counters.bannerShown; }

void WzNorakitHelper::onAdClick(const std::string&, const AdCallbackInfo&) { }
