/*
 * Declares what the ads code shares: loading states, attribution strings and the callback
 * interfaces through which ad events reach the host. A host derives from a listener, implements
 * its pure virtual methods and registers the object, as TestRewardListener does for rewarded
 * videos. Rewarded and interstitial callbacks are keyed by the ad entry, banner callbacks by the
 * unit id.
 */
#pragma once
#include <map>
#include <string>

#include "platform/sdk/MediationTypes.h"

enum class LoadingStatus { LOADING = 0, SUCCESS = 1, FAILED = 2, UNKNOW = 3 };
enum class BannerPos { TOP = 0, BOTTOM = 1 };

// Returns a string literal, so the caller must not free it and may keep the pointer.
const char* LoadingStatusName(LoadingStatus status);

// How this install was acquired, as the attribution reports it.
struct AttributionInfo {
    std::string network;
    std::string campaign;
    std::string adgroup;
    std::string createive;
};

// What the host hears of the SDK's ads, on the main thread, one frame after the event.
class NorakitRewardedVideoListener {
public:
    virtual ~NorakitRewardedVideoListener() = default;
    virtual void onRewardedVideoAdPlayStart(const std::string& adEntry, const AdCallbackInfo& callbackInfo) = 0;
    // Carries no AdCallbackInfo, unlike the other rewarded callbacks; the reason comes as code and
    // message text.
    virtual void onRewardedVideoAdPlayFail(const std::string& adEntry, const std::string& code, const std::string& message) = 0;
    // A close comes with or without a reward, and isReward is what tells the two apart.
    virtual void onRewardedVideoAdPlayClosed(const std::string& adEntry, bool isReward, const AdCallbackInfo& callbackInfo) = 0;
    virtual void onRewardedVideoAdPlayClicked(const std::string& adEntry, const AdCallbackInfo& callbackInfo) = 0;
};

class NorakitInterstitialAdListener {
public:
    virtual ~NorakitInterstitialAdListener() = default;
    virtual void onInterstitialAdShow(const std::string& adEntry, const AdCallbackInfo& callbackInfo) = 0;
    virtual void onInterstitialAdClose(const std::string& adEntry, const AdCallbackInfo& callbackInfo) = 0;
    virtual void onInterstitialAdClick(const std::string& adEntry, const AdCallbackInfo& callbackInfo) = 0;
};

class NorakitBannerAdListener {
public:
    virtual ~NorakitBannerAdListener() = default;
    virtual void onAdImpress(const std::string& unitId, const AdCallbackInfo& callbackInfo) = 0;
    virtual void onAdClick(const std::string& unitId, const AdCallbackInfo& callbackInfo) = 0;
};

// The callback information as record parameters ("network_firm_id", "adsource_id", ...).
std::map<std::string, std::string> CallbackInfoParams(const AdCallbackInfo& info);
