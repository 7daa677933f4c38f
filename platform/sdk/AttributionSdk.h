#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "platform/sdk/SdkRetry.h"
#include "platform/sdk/SdkWorker.h"

// A small install-attribution layer over the attribution service: Start asks the service how this
// device was acquired and delivers the conversion data (a JSON text map with at least "af_status",
// "media_source", "campaign", "af_siteId") to the conversion listener on the worker thread. While
// the service cannot be reached it asks again every RETRY_INTERVAL, up to MAX_ATTEMPTS times.
class AttributionSdk final {
public:
    static constexpr const char* VERSION = "6.3.1";
    static constexpr const char* NAME = "attribution";
    static constexpr const char* CONVERSION_PATH = "/attribution/conversion";
    static constexpr const char* ID_FILE = "attribution_id.txt";
    static constexpr std::chrono::milliseconds RETRY_INTERVAL { 5'000 };
    static constexpr int MAX_ATTEMPTS = 60;

    using ConversionListener = std::function<void(const std::string& conversionData)>;
    using FailureListener = std::function<void(const std::string& error)>;

    AttributionSdk() = default;
    ~AttributionSdk();
    AttributionSdk(const AttributionSdk&) = delete;
    AttributionSdk& operator=(const AttributionSdk&) = delete;

    void SetServiceHost(std::string host);
    void SetDebug(bool debug) { m_debug = debug; }
    void SetCollectAndroidId(bool collect) { m_collectAndroidId = collect; }
    void Init(std::string devKey, std::string appId, std::string callbackObjectName);
    void SetConversionListener(ConversionListener listener);
    void SetFailureListener(FailureListener listener);
    // Once; later calls do nothing.
    void Start();
    bool IsStarted() const { return m_started; }
    // This layer's own id for the install, made once and kept in the data folder.
    std::string GetDeviceId() const;
    const std::string& CallbackObjectName() const { return m_callbackObject; }
    int PendingWork() const { return m_worker.PendingCount(); }

private:
    void Fetch(std::string host);

    mutable std::mutex m_mutex;
    std::string m_host;
    std::string m_devKey;
    std::string m_appId;
    std::string m_callbackObject;
    ConversionListener m_onConversion;
    FailureListener m_onFailure;
    bool m_debug { false };
    bool m_collectAndroidId { false };
    std::atomic<bool> m_started { false };
    SdkStopSignal m_stop;
    SdkWorker m_worker;
};
