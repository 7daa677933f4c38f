#include "ads/NorakitAnalytics.h"

#include <nlohmann/json.hpp>

#include "ads/StaticInfo.h"
#include "ads/Norakit.h"
#include "platform/net/WebRequest.h"

NorakitAnalytics::NorakitAnalytics() = default;
NorakitAnalytics::~NorakitAnalytics() = default;

bool NorakitAnalytics::Add(NorakitLogItem item)
{
    std::lock_guard lock(m_mutex);
    if (m_queue.size() >= MAX_QUEUE) {
        ++m_counters.dropped;
        return false;
    }
    m_queue.push_back(std::move(item));
    ++m_counters.recorded;
    return true;
}

size_t NorakitAnalytics::QueueSize() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

std::vector<std::string> NorakitAnalytics::QueuedEventNames() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    names.reserve(m_queue.size());
    for (const NorakitLogItem& item : m_queue) {
        names.push_back(item.Get("ev"));
    }
    return names;
}

NorakitAnalytics::Counters NorakitAnalytics::GetCounters() const
{
    std::lock_guard lock(m_mutex);
    return m_counters;
}

void NorakitAnalytics::Step(float dt, const StaticInfo& info, bool reachable)
{
    if (m_countdown >= 0) {
        m_countdown -= dt;
    } else {
        if (!m_retry.IsBusy() && reachable && QueueSize() > 0 && !m_endpoint.empty()) {
            SendBatch(info);
        }
        m_countdown = BATCH_PAUSE;
    }
    // Last, so that a batch finished in this frame lets the next one go on the following frame.
    m_retry.Step(dt);
}

std::string NorakitAnalytics::BuildBatchBody(const std::vector<NorakitLogItem>& records, const StaticInfo& info)
{
    const std::pair<const char*, const std::string*> facts[] = {
        { "gameName", &info.gameName }, { "deviceId", &info.deviceid }, { "package", &info.pn }, { "platform", &info.platform },
        { "idfa", &info.idfa }, { "uid", &info.uid }, { "idfv", &info.idfv }, { "androidId", &info.android_id },
        { "attrid", &info.attrid }, { "sessionId", &info.sessionId },
    };
    nlohmann::json logs = nlohmann::json::array();
    for (const NorakitLogItem& record : records) {
        nlohmann::json map(record.Data());
        for (const auto& [key, value] : facts) {
            if (!value->empty()) {
                map[key] = *value;
            }
        }
        logs.push_back(std::move(map));
    }
    nlohmann::json body;
    body["__logs__"] = std::move(logs);
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void NorakitAnalytics::SendBatch(const StaticInfo& info)
{
    {
        std::lock_guard lock(m_mutex);
        const size_t n = std::min(BATCH_SIZE, m_queue.size());
        m_inFlight.assign(std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.begin() + static_cast<long>(n)));
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<long>(n));
        ++m_counters.batchesSent;
    }
    const std::string body = BuildBatchBody(m_inFlight, info);
    const std::string url = m_endpoint;
    m_retry.Start(
        [url, body] {
            auto request = WebRequest::Post(url, body);
            request->SetHeader("Content-Type", "application/json;charset=utf-8");
            request->SetHeader("x-log-apiversion", API_VERSION);
            // The service counts the bytes of the body as sent.
            request->SetHeader("x-log-bodyrawsize", std::to_string(body.size()));
            request->SetTimeoutSeconds(TIMEOUT_SECONDS);
            return request;
        },
        nullptr,
        [](long, const std::string& message) { Norakit::DebugLog("send log fail " + message); },
        [this](bool success) {
            std::lock_guard lock(m_mutex);
            if (success) {
                Norakit::DebugLog("send log success");
                m_counters.uploaded += static_cast<int64_t>(m_inFlight.size());
            } else {
                Norakit::DebugLog("send log fail");
                ++m_counters.batchesFailed;
                // Back to the front, oldest first, as far as the bound allows.
                const size_t room = MAX_QUEUE > m_queue.size() ? MAX_QUEUE - m_queue.size() : 0;
                const size_t keep = std::min(room, m_inFlight.size());
                m_counters.dropped += static_cast<int64_t>(m_inFlight.size() - keep);
                m_queue.insert(m_queue.begin(), std::make_move_iterator(m_inFlight.begin()),
                    std::make_move_iterator(m_inFlight.begin() + static_cast<long>(keep)));
            }
            m_inFlight.clear();
            m_countdown = -1;
        });
}
