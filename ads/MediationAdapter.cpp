/*
 * Starts the mediation SDK from the config, attaches the three controllers to it and keeps them
 * supplied with ads. Step does nothing until Init has succeeded; after that it steps the SDK and,
 * by a clock in whole seconds, has LoadAll ask for what is missing. LoadAll stamps the time
 * itself, so a call from outside also puts off the next periodic round.
 */
#include "ads/MediationAdapter.h"

#include "ads/Norakit.h"
#include "ads/NorakitConfig.h"
#include "platform/runtime/Clock.h"
#include "platform/sdk/MediationSdk.h"

namespace {

int64_t UnixSeconds() { return Clock::UtcNow().ToUnixMilliseconds() / 1000; }

} // namespace

MediationAdapter::MediationAdapter() = default;
MediationAdapter::~MediationAdapter() = default;

bool MediationAdapter::Init(const NorakitConfig& config, const std::string& serviceHost)
{
    // Without an app id no SDK is created, so Sdk() stays null and Step returns at once.
    if (config.mediationAppid.empty()) {
        Norakit::DebugLog("skip init mediation");
        return false;
    }
    m_sdk = std::make_unique<MediationSdk>();
    m_sdk->SetServiceHost(serviceHost);
    m_sdk->SetChannel("global");
    m_sdk->SetDebug(config.debug);
    m_sdk->Init(config.mediationAppid, config.mediationKey);
    m_sdk->SetConsent(AdConsent::Personalized);
    reward.Init(*m_sdk, config.rewardPlacementId);
    inter.Init(*m_sdk, config.interstitialPlacementId);
    banner.Init(*m_sdk, config.bannePlacementId, config.bannerWidth, config.bannerHeight);
    m_initialized = true;
    LoadAll();
    Norakit::DebugLog("init the mediation sdk and setup finish");
    return true;
}

void MediationAdapter::Step()
{
    if (!m_initialized) {
        return;
    }
    m_sdk->Step();
    // Strictly greater: after a round at second 100 the next one comes at 131, not at 130.
    if (UnixSeconds() - lastTryLoadAllTs > LOAD_AD_INTERVAL) {
        Norakit::DebugLog("try to load all ad");
        LoadAll();
    }
}

void MediationAdapter::LoadAll()
{
    lastTryLoadAllTs = UnixSeconds();
    if (!reward.IsReady()) {
        reward.TryLoad();
    }
    if (!inter.IsReady()) {
        inter.TryLoad();
    }
    // The banner is judged by its status, so one that is LOADING or already loaded is not
    // requested again.
    if (banner.status == LoadingStatus::FAILED || banner.status == LoadingStatus::UNKNOW) {
        banner.TryLoad();
    }
}

std::map<std::string, std::string> MediationAdapter::LoadingStatusSummary() const
{
    return { { "reward", LoadingStatusName(reward.status) }, { "inter", LoadingStatusName(inter.status) },
        { "banner", LoadingStatusName(banner.status) } };
}
