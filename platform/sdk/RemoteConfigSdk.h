#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/sdk/SdkRetry.h"
#include "platform/sdk/SdkWorker.h"

// The remote-configuration side of an analytics SDK: Initialize fetches the values (a JSON object of
// texts) once on the worker thread; until they arrive IsReady is false and every value is its
// default. While the service cannot be reached it asks again every RETRY_INTERVAL.
class RemoteConfigSdk final {
public:
    static constexpr const char* CONFIG_PATH = "/remote-config";
    static constexpr std::chrono::milliseconds RETRY_INTERVAL { 5'000 };
    static constexpr int MAX_ATTEMPTS = 60;

    RemoteConfigSdk() = default;
    ~RemoteConfigSdk();
    RemoteConfigSdk(const RemoteConfigSdk&) = delete;
    RemoteConfigSdk& operator=(const RemoteConfigSdk&) = delete;

    void SetServiceHost(std::string host);
    // Once; later calls do nothing.
    void Initialize(std::string appId = {});
    bool IsInitialized() const { return m_initialized; }
    bool IsReady() const { return m_ready; }
    // The remote text of the key, or fallback when the values have not arrived or lack the key. A
    // number or boolean in the answer reads as its JSON text.
    std::string GetValue(std::string_view key, std::string_view fallback) const;
    int PendingWork() const { return m_worker.PendingCount(); }

private:
    void Fetch(std::string url);

    mutable std::mutex m_mutex;
    std::string m_host;
    std::map<std::string, std::string, std::less<>> m_values;
    std::atomic<bool> m_initialized { false };
    std::atomic<bool> m_ready { false };
    SdkStopSignal m_stop;
    SdkWorker m_worker;
};
