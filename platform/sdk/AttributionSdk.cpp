/*
 * Fetches the conversion data once per object on a worker thread and reports either the data or
 * the last error to a listener. The setters and the worker share the settings under m_mutex. Host,
 * keys and app id should be set before Start, which takes the host at once, while Fetch reads the
 * rest when it runs.
 */
#include "platform/sdk/AttributionSdk.h"

#include "platform/runtime/Log.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/SdkHttp.h"

// Ends a retry wait before the members go. m_worker is declared last and so destroyed first, while
// the mutex and listeners Fetch uses still exist.
AttributionSdk::~AttributionSdk() { m_stop.Stop(); }

void AttributionSdk::SetServiceHost(std::string host)
{
    std::lock_guard lock(m_mutex);
    m_host = std::move(host);
}

void AttributionSdk::Init(std::string devKey, std::string appId, std::string callbackObjectName)
{
    std::lock_guard lock(m_mutex);
    m_devKey = std::move(devKey);
    m_appId = std::move(appId);
    m_callbackObject = std::move(callbackObjectName);
}

void AttributionSdk::SetConversionListener(ConversionListener listener)
{
    std::lock_guard lock(m_mutex);
    m_onConversion = std::move(listener);
}

void AttributionSdk::SetFailureListener(FailureListener listener)
{
    std::lock_guard lock(m_mutex);
    m_onFailure = std::move(listener);
}

std::string AttributionSdk::GetDeviceId() const { return DeviceInfo::KeptId(ID_FILE); }

void AttributionSdk::Start()
{
    // The exchange lets one caller through even when several threads call Start; the flag stays
    // set after a failure.
    if (m_started.exchange(true)) {
        return;
    }
    std::string host;
    {
        std::lock_guard lock(m_mutex);
        host = m_host;
    }
    m_worker.Post([this, host] { Fetch(host); });
}

void AttributionSdk::Fetch(std::string host)
{
    std::string devKey, appId;
    {
        std::lock_guard lock(m_mutex);
        devKey = m_devKey;
        appId = m_appId;
    }
    const std::string url = host + CONVERSION_PATH + "?device=" + SdkHttp::Encode(DeviceInfo::DeviceId()) + "&app="
        + SdkHttp::Encode(appId) + "&key=" + SdkHttp::Encode(devKey) + "&attrid=" + SdkHttp::Encode(GetDeviceId());
    std::string error = host.empty() ? "no attribution service is set" : "";
    for (int attempt = 1; attempt <= MAX_ATTEMPTS && !host.empty(); ++attempt) {
        const SdkHttpAnswer answer = SdkHttp::Get(url);
        // Parsing without exceptions turns malformed text into a discarded value, which fails
        // is_object and counts as a failed attempt.
        const nlohmann::json json = answer.ok ? nlohmann::json::parse(answer.body, nullptr, false) : nlohmann::json();
        if (answer.ok && json.is_object()) {
            ConversionListener listener;
            {
                std::lock_guard lock(m_mutex);
                // Copied under the lock but called outside it, so the listener may call the
                // setters without a deadlock.
                listener = m_onConversion;
            }
            if (listener) {
                listener(answer.body);
            }
            return;
        }
        error = !answer.ok ? (answer.error.empty() ? "HTTP " + std::to_string(answer.status) : answer.error) : "the conversion data is not a JSON object";
        if (m_debug) {
            Log::Info("attribution: attempt " + std::to_string(attempt) + " failed: " + error);
        }
        // No wait follows the last attempt, so 60 attempts have 59 waits of 5 seconds. A stopped
        // wait returns without calling either listener.
        if (attempt < MAX_ATTEMPTS && !m_stop.Wait(RETRY_INTERVAL)) {
            return;
        }
    }
    FailureListener listener;
    {
        std::lock_guard lock(m_mutex);
        listener = m_onFailure;
    }
    if (listener) {
        listener(error);
    }
}
