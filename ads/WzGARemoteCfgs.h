#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// The remote switches of the ads: copies "ad_on", "first_ad" and "freq_ad" from the analytics SDK's
// remote configuration into the settings store, at most once per process, and switches banner and
// interstitials on or off. The three values are applied all together or not at all: one that is not
// a decimal integer leaves every stored value as it was and m_isUpdate clear.
class WzGARemoteCfgs {
public:
    static constexpr const char* remote_ad_on = "ad_on";
    static constexpr int32_t ad_on = 1;
    static constexpr const char* remote_first_ad = "first_ad";
    static constexpr int32_t first_ad = 30;
    static constexpr const char* remote_freq_ad = "freq_ad";
    static constexpr int32_t freq_ad = 30;
    static constexpr int32_t NO_LEVEL_CAP = 1000000;

    static inline bool m_isUpdate { false };

    // Once per process, after the analytics SDK starts: re-derives the caps from the stored values.
    static void Init();
    // At every loader creation: applies the remote values once they are ready.
    static void UpdateConfigs();

    static int32_t GetFirstAd();
    static void SetFirstAd(int32_t v);
    static int32_t GetFreqAd();
    static void SetFreqAd(int32_t v);
    static bool IsAdOn();
    static void SetAdOn(bool isOn);

    // A whole decimal integer in 32 bits ("-5", "30"); none for anything else ("", "3.5", " 7", "1e3").
    static std::optional<int32_t> ParseDecimal(std::string_view text);

    static int InitCount() { return s_initCount; }
    static void ResetForTests()
    {
        s_initCount = 0;
        m_isUpdate = false;
    }

private:
    static inline int s_initCount { 0 };
};
