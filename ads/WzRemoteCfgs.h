#pragma once
#include <cstdint>

// Typed access to the remotely tuned values kept in the settings store. Every getter reads the store
// at each call, so a value the remote configuration wrote is in force at once, and from the next
// launch on before any remote value arrives.
class WzRemoteCfgs {
public:
    static constexpr const char* remoteFirst_ad_seconds = "first_ad_seconds";
    static constexpr int32_t first_ad_seconds = 40;
    static constexpr const char* remoteAd_frequency_seconds = "ad_frequency_seconds";
    static constexpr int32_t ad_frequency_seconds = 40;
    static constexpr const char* remoteFirst_ad_level = "first_ad_level";
    static constexpr int32_t first_ad_level = 1;
    static constexpr const char* remoteAd_frequency_levels = "ad_frequency_levels";
    static constexpr int32_t ad_frequency_levels = 1;
    static constexpr const char* remote_rating_pop_up = "rating_pop_up";
    static constexpr int32_t rating_pop_up = 2;
    static constexpr const char* remote_please_rate_pop_up = "please_rate_pop_up";
    static constexpr int32_t please_rate_pop_up = 5;
    static constexpr const char* remoteDefault_ad = "defaulf_ad";
    static constexpr int32_t default_ad = 0;

    static int32_t GetFirstAdSeconds();
    static void SetFirstAdSeconds(int32_t value);
    static int32_t GetAdFequencySeconds();
    static void SetAdFequencySeconds(int32_t value);
    static int32_t GetFirstAdLevel();
    static void SetFirstAdLevel(int32_t value);
    static int32_t GetAdFequencyLevels();
    static void SetAdFequencyLevels(int32_t value);
    static int32_t GetRatingPopUp();
    static void SetRatingPopUp(int32_t value);
    static int32_t GetPleaseRatePopUp();
    static void SetPleaseRatePopUp(int32_t value);
    static int32_t GetDefaultAd();
};
