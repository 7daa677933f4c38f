#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cash_sdk/QoConfig.h"

// The game's facade over the cash-out SDK. It holds the configuration the SDK host received (set on
// the SDK's success callback, cleared on its failure); the cash feature is on exactly while a held
// configuration has code 0. Every other part of the game asks here instead of calling the SDK.
//
// While a configuration is held, every change of the SDK's cash counter is mirrored into the game's
// "USD_NUMBER" at once, so the balance on screen is never stale.
class QuillonPPCardHandler {
public:
    static constexpr std::string_view FreePP = "FreePP";
    static constexpr std::string_view PassLevel = "PassLevel";
    static constexpr std::string_view Merge = "Merge";
    static constexpr std::string_view BigNumber = "BigNumber";
    static constexpr std::string_view PPBlock = "PPBlock";
    static constexpr std::string_view FlyPP = "FlyPP";
    static constexpr std::string_view Sign = "Sign";

    static void SetQoConfig(const QoConfig& config);
    static void ClearQoConfig();
    static const std::optional<QoConfig>& GetConfig() { return _qoConfig; }
    static bool HaveQoConfig() { return _qoConfig.has_value(); }
    static bool IsPPEnabled() { return _qoConfig && _qoConfig->IsOK(); }

    // A configuration that carries only a state code (no items, no rules): enough to switch the
    // feature on or off where nothing is redeemed, as in board tests.
    static void SetConfigCode(int64_t code);
    static void ClearConfig() { ClearQoConfig(); }

    // Registers the game's reward popup as the SDK's UI, when both the SDK object and the popup exist.
    static void Start();
    static int32_t GetTargetAmount(int32_t defaultValue);
    static int32_t GetCash(int32_t defaultValue);
    // Counts the event and asks the SDK for an offer; without a configuration nothing happens.
    static void ShowCollectWithEvent(std::string_view eventName);

    // Every event forwarded to the SDK, oldest first (tools and tests).
    static const std::vector<std::string>& ForwardedEvents() { return _forwarded; }
    static void ClearForwardedEvents() { _forwarded.clear(); }

private:
    static inline std::optional<QoConfig> _qoConfig;
    static inline std::vector<std::string> _forwarded;
};
