/*
 * Carries the ad switches between three places: the settings store keeps them, WzRemoteCfgs
 * receives the seconds, and WzAdsHandler receives the on/off flags. Init applies what was stored
 * earlier; UpdateConfigs replaces it once the remote values are ready and parse. The setters write
 * the store first and then pass the value on.
 */
#include "ads/WzGARemoteCfgs.h"

#include <charconv>
#include <string>

#include "ads/WzAdsHandler.h"
#include "ads/WzAnalytics.h"
#include "ads/WzRemoteCfgs.h"
#include "platform/runtime/Log.h"
#include "platform/store/SettingsStore.h"

std::optional<int32_t> WzGARemoteCfgs::ParseDecimal(std::string_view text)
{
    int32_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    const auto [stop, code] = std::from_chars(begin, end, value, 10);
    // Both tests are needed: 3000000000 overflows and sets an error code, while 3.5 parses as 3
    // and stops at the point, before the end.
    if (code != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

int32_t WzGARemoteCfgs::GetFirstAd() { return SettingsStore::I().GetInt(remote_first_ad, first_ad); }

void WzGARemoteCfgs::SetFirstAd(int32_t v)
{
    SettingsStore::I().SetInt(remote_first_ad, v);
    WzRemoteCfgs::SetFirstAdSeconds(GetFirstAd());
}

int32_t WzGARemoteCfgs::GetFreqAd() { return SettingsStore::I().GetInt(remote_freq_ad, freq_ad); }

void WzGARemoteCfgs::SetFreqAd(int32_t v)
{
    SettingsStore::I().SetInt(remote_freq_ad, v);
    WzRemoteCfgs::SetAdFequencySeconds(GetFreqAd());
}

// Only a stored 1 means on; 0, 2 or another number is off. With nothing stored, the default ad_on
// makes it on.
bool WzGARemoteCfgs::IsAdOn() { return SettingsStore::I().GetInt(remote_ad_on, ad_on) == 1; }

void WzGARemoteCfgs::SetAdOn(bool isOn)
{
    // Stored before the handler is looked up, so the choice is kept even when there is none to
    // apply it to.
    SettingsStore::I().SetInt(remote_ad_on, isOn ? 1 : 0);
    WzAdsHandler* ads = WzAdsHandler::Instance();
    if (!ads) {
        return;
    }
    if (!isOn) {
        // Before the switch: with NoBanner set the banner request would no longer reach the SDK.
        ads->HideBanner();
    }
    // Turning ads on only clears these flags; the banner needs its own ShowBanner call.
    ads->NoBanner = !isOn;
    ads->NoInterstitial = !isOn;
}

void WzGARemoteCfgs::Init()
{
    ++s_initCount;
    WzRemoteCfgs::SetFirstAdLevel(NO_LEVEL_CAP);
    WzRemoteCfgs::SetAdFequencyLevels(NO_LEVEL_CAP);
    WzRemoteCfgs::SetFirstAdSeconds(GetFirstAd());
    WzRemoteCfgs::SetAdFequencySeconds(GetFreqAd());
    // Sets the handler's flags and also writes the value back, so a stored 7 reads as off and
    // becomes 0.
    SetAdOn(IsAdOn());
}

void WzGARemoteCfgs::UpdateConfigs()
{
    if (m_isUpdate || !WzAnalytics::IsRemoteConfigsReady()) {
        return;
    }
    const std::string adOnText = WzAnalytics::GetRemoteConfigsValueAsString(remote_ad_on, "1");
    const std::string firstText = WzAnalytics::GetRemoteConfigsValueAsString(remote_first_ad, "30");
    const std::string freqText = WzAnalytics::GetRemoteConfigsValueAsString(remote_freq_ad, "30");
    const auto a = ParseDecimal(adOnText);
    const auto b = ParseDecimal(firstText);
    const auto c = ParseDecimal(freqText);
    // Nothing has been marked as done at this point, so a later call reads the remote values
    // again.
    if (!a || !b || !c) {
        Log::Info("remote ad values are not all decimal integers (ad_on " + adOnText + ", first_ad " + firstText + ", freq_ad " + freqText
            + "); the stored values stay");
        return;
    }
    WzRemoteCfgs::SetFirstAdSeconds(*b);
    WzRemoteCfgs::SetAdFequencySeconds(*c);
    SetFirstAd(*b);
    SetFreqAd(*c);
    SetAdOn(*a == 1);
    Log::Info("ad_on " + std::to_string(*a));
    Log::Info("first_ad " + std::to_string(*b));
    Log::Info("freq_ad " + std::to_string(*c));
    m_isUpdate = true;
    // Restarts the wait, so the new caps count from now and not from an earlier start of the
    // timer.
    if (WzAdsHandler* ads = WzAdsHandler::Instance()) {
        ads->ResetTimer(0);
    }
}
