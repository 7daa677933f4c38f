#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ads/MediationBannerController.h"
#include "ads/MediationInterController.h"
#include "ads/MediationRewardController.h"

struct NorakitConfig;
class MediationSdk;

// The SDK's side of ad mediation: starts the mediation layer, owns the three controllers and, every
// LOAD_AD_INTERVAL seconds of Unix time, asks each kind that has nothing ready to load again.
class MediationAdapter final {
public:
    static constexpr int LOAD_AD_INTERVAL = 30;

    MediationAdapter();
    ~MediationAdapter();

    // False (and ads off) without a mediation app id.
    bool Init(const NorakitConfig& config, const std::string& serviceHost);
    bool IsInitialized() const { return m_initialized; }
    void Step();
    void LoadAll();
    // "reward", "inter", "banner" to their status names.
    std::map<std::string, std::string> LoadingStatusSummary() const;

    MediationRewardController reward;
    MediationInterController inter;
    MediationBannerController banner;
    int64_t lastTryLoadAllTs { -1 };

    MediationSdk* Sdk() const { return m_sdk.get(); }

private:
    bool m_initialized { false };
    // Last: its worker calls the controllers' listeners, so it stops first.
    std::unique_ptr<MediationSdk> m_sdk;
};
