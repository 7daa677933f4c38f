#pragma once
#include <string>
#include <string_view>

class RemoteConfigSdk;

// The analytics SDK as the game uses it: initialised once per process by the first loader, it
// fetches the remote configuration from the ads host in the background.
class WzAnalytics {
public:
    static void Initialize();
    static bool IsInitialized();
    static bool IsRemoteConfigsReady();
    static std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue);
    // A design event by name, recorded as an event without parameters by the ads/analytics SDK,
    // which uploads it with the rest; logged only when there is no SDK in this process.
    static void NewDesignEvent(const std::string& eventName);
    // The SDK behind it (created on first use); tests point it at a service.
    static RemoteConfigSdk& Sdk();
    // A fresh process; for tests.
    static void ResetForTests();
};
