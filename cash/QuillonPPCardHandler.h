#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cash_sdk/QoConfig.h"

// The game's facade over the cash-out SDK: whether the cash feature is on, and the reward events.
// Minimal for now: the SDK host is not connected yet, so no configuration is ever delivered and the
// feature answers off. The host (or a test) hands over the configuration's state code through
// SetConfigCode; the feature is on exactly while a configuration with code 0 is held.
class QuillonPPCardHandler {
public:
    static constexpr std::string_view FreePP = "FreePP";
    static constexpr std::string_view PassLevel = "PassLevel";
    static constexpr std::string_view Merge = "Merge";
    static constexpr std::string_view BigNumber = "BigNumber";
    static constexpr std::string_view PPBlock = "PPBlock";
    static constexpr std::string_view FlyPP = "FlyPP";
    static constexpr std::string_view Sign = "Sign";

    static bool HaveQoConfig() { return _configCode.has_value(); }
    static bool IsPPEnabled() { return _configCode.has_value() && *_configCode == 0; }

    // Set on the SDK's success callback, cleared on its failure callback.
    static void SetConfigCode(int64_t code) { _configCode = code; }
    static void ClearConfig() { _configCode.reset(); _qoConfig.reset(); }

    // The SDK host's start step: registers the cash popup as the SDK's UI once both exist.
    static void Start() { }
    // The configuration the cash-out SDK started with; the feature follows its code.
    static void SetQoConfig(const QoConfig& config) { _qoConfig = config; _configCode = config.code; }
    static void ClearQoConfig() { ClearConfig(); }
    static const std::optional<QoConfig>& GetQoConfig() { return _qoConfig; }
    // The SDK's cash counter while the feature is on, else the default.
    static int32_t GetCash(int32_t defaultCents);

    // Counts the event and asks the SDK for an offer; without a configuration nothing happens.
    // Until the SDK is connected the events are only recorded, oldest first.
    static void ShowCollectWithEvent(std::string_view eventName);
    static const std::vector<std::string>& ForwardedEvents() { return _forwarded; }
    static void ClearForwardedEvents() { _forwarded.clear(); }

private:
    static inline std::optional<int64_t> _configCode;
    static inline std::optional<QoConfig> _qoConfig;
    static inline std::vector<std::string> _forwarded;
};
