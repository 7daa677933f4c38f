/*
 * Wraps one configuration SDK that is created on demand. Initialize goes through Sdk(), which
 * creates it; the status and value getters look at the holder directly, so asking never creates
 * one. Design events take a separate path, to Norakit when it has an instance and to the log
 * otherwise.
 */
#include "ads/WzAnalytics.h"

#include <memory>

#include "ads/Norakit.h"
#include "platform/device/Device.h"
#include "platform/runtime/Log.h"
#include "platform/sdk/RemoteConfigSdk.h"

namespace {

std::unique_ptr<RemoteConfigSdk>& Instance()
{
    // Returned by reference so that Sdk can fill the holder and ResetForTests can empty it.
    static std::unique_ptr<RemoteConfigSdk> sdk;
    return sdk;
}

} // namespace

RemoteConfigSdk& WzAnalytics::Sdk()
{
    if (!Instance()) {
        Instance() = std::make_unique<RemoteConfigSdk>();
        // Set at creation, so the host is in place before Initialize runs.
        Instance()->SetServiceHost(Norakit::ServiceHost());
    }
    return *Instance();
}

void WzAnalytics::Initialize() { Sdk().Initialize(Device::AppIdentifier()); }

bool WzAnalytics::IsInitialized() { return Instance() && Instance()->IsInitialized(); }

bool WzAnalytics::IsRemoteConfigsReady() { return Instance() && Instance()->IsReady(); }

std::string WzAnalytics::GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue)
{
    return Instance() ? Instance()->GetValue(key, defaultValue) : std::string(defaultValue);
}

void WzAnalytics::NewDesignEvent(const std::string& eventName)
{
    if (!Norakit::Instance()) {
        Log::Info("design event: " + eventName);
        return;
    }
    Norakit::Record(eventName, {});
}

void WzAnalytics::ResetForTests() { Instance().reset(); }
