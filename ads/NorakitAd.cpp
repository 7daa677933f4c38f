/*
 * Forwards the host's ad calls to the mediation adapter owned by the one SDK instance. The adapter
 * is looked up afresh on each call and no pointer to it is kept here, so calls made without an SDK
 * simply do nothing or answer with an empty result. Two lookups decide how early a call takes
 * effect: one needs only the SDK, the other an initialised adapter as well.
 */
#include "ads/NorakitAd.h"

#include "ads/Norakit.h"

namespace {

MediationAdapter* Adapter()
{
    Norakit* sdk = Norakit::Instance();
    return sdk ? &sdk->Mediation() : nullptr;
}

// An adapter that is not initialised counts as none here, so the Has queries answer false and the
// reward and interstitial shows do nothing.
MediationAdapter* ReadyAdapter()
{
    MediationAdapter* adapter = Adapter();
    return adapter && adapter->IsInitialized() ? adapter : nullptr;
}

} // namespace

bool NorakitAd::HasReward()
{
    MediationAdapter* adapter = ReadyAdapter();
    return adapter && adapter->reward.IsReady();
}

void NorakitAd::ShowReward(const std::string& adEntry)
{
    if (MediationAdapter* adapter = ReadyAdapter()) {
        adapter->reward.Show(adEntry);
    }
}

bool NorakitAd::HasInterstitial()
{
    MediationAdapter* adapter = ReadyAdapter();
    return adapter && adapter->inter.IsReady();
}

void NorakitAd::ShowInterstitial(const std::string& adEntry)
{
    if (MediationAdapter* adapter = ReadyAdapter()) {
        adapter->inter.Show(adEntry);
    }
}

// Reaches the adapter even before it is initialised, as HideBanner does; RemoveBanner is ignored
// until then.
void NorakitAd::ShowBanner(BannerPos pos)
{
    if (MediationAdapter* adapter = Adapter()) {
        adapter->banner.Show(pos);
    }
}

void NorakitAd::HideBanner()
{
    if (MediationAdapter* adapter = Adapter()) {
        adapter->banner.Hide();
    }
}

void NorakitAd::RemoveBanner()
{
    if (MediationAdapter* adapter = ReadyAdapter()) {
        adapter->banner.Remove();
    }
}

bool NorakitAd::IsBannerShowing()
{
    MediationAdapter* adapter = Adapter();
    return adapter && adapter->banner.IsShowing();
}

std::map<std::string, std::string> NorakitAd::LoadingStatus()
{
    MediationAdapter* adapter = Adapter();
    return adapter ? adapter->LoadingStatusSummary() : std::map<std::string, std::string> {};
}

// Needs no initialised adapter, so a host can register before mediation starts. With no SDK the
// listener is not kept, and the call must be repeated once one exists.
void NorakitAd::SetNorakitRewardedVideoListener(NorakitRewardedVideoListener* listener)
{
    if (MediationAdapter* adapter = Adapter()) {
        adapter->reward.listener = listener;
    }
}

void NorakitAd::SetNorakitInterstitialAdListener(NorakitInterstitialAdListener* listener)
{
    if (MediationAdapter* adapter = Adapter()) {
        adapter->inter.listener = listener;
    }
}

void NorakitAd::SetNorakitBannerAdListener(NorakitBannerAdListener* listener)
{
    if (MediationAdapter* adapter = Adapter()) {
        adapter->banner.listener = listener;
    }
}
