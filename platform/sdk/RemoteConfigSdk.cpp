/*
 * Fetches a set of remote values on a worker and serves them under a mutex. The host has to be set
 * before Initialize, which uses up its single run even when the host is empty.
 */
#include "platform/sdk/RemoteConfigSdk.h"

#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/SdkHttp.h"

// Ends a wait between attempts, so that the worker, destroyed next, need not sit out the interval.
RemoteConfigSdk::~RemoteConfigSdk() { m_stop.Stop(); }

void RemoteConfigSdk::SetServiceHost(std::string host)
{
    std::lock_guard lock(m_mutex);
    m_host = std::move(host);
}

void RemoteConfigSdk::Initialize(std::string appId)
{
    if (m_initialized.exchange(true)) {
        return;
    }
    std::string host;
    {
        std::lock_guard lock(m_mutex);
        host = m_host;
    }
    if (host.empty()) {
        return;
    }
    const std::string url = host + CONFIG_PATH + "?app=" + SdkHttp::Encode(appId) + "&device=" + SdkHttp::Encode(DeviceInfo::DeviceId());
    m_worker.Post([this, url] { Fetch(url); });
}

void RemoteConfigSdk::Fetch(std::string url)
{
    for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
        std::string error;
        if (auto json = SdkHttp::GetJson(url, error)) {
            std::map<std::string, std::string, std::less<>> values;
            for (const auto& [key, value] : json->items()) {
                if (value.is_string()) {
                    values[key] = value.get<std::string>();
                } else if (value.is_number() || value.is_boolean()) {
                    // 3 becomes "3" and true becomes "true"; nulls, arrays and objects are left
                    // out, so GetValue gives their fallback.
                    values[key] = value.dump();
                }
            }
            {
                std::lock_guard lock(m_mutex);
                m_values = std::move(values);
            }
            // Set after the values are stored, so a caller that sees IsReady finds them.
            m_ready = true;
            return;
        }
        // 60 attempts make 59 pauses, about 295 seconds; a false Wait means stop.
        if (attempt < MAX_ATTEMPTS && !m_stop.Wait(RETRY_INTERVAL)) {
            return;
        }
    }
}

std::string RemoteConfigSdk::GetValue(std::string_view key, std::string_view fallback) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::string(fallback) : it->second;
}
