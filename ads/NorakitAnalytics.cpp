#include "ads/NorakitAnalytics.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "ads/StaticInfo.h"
#include "ads/Norakit.h"
#include "platform/crypto/TextDecoding.h"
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

namespace {

// A JSON string as the body has always been written: UTF-8 kept as it is, the characters JSON
// reserves escaped. Text that is not UTF-8 goes through the JSON library, which replaces what it
// cannot read, so such a record still comes out as it did.
void AppendJsonString(std::string& out, std::string_view text)
{
    if (!TextDecoding::IsValidUtf8(text)) {
        out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out += '"';
    size_t plain = 0; // the start of the run of characters that need no escape
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c > 0x1F && c != '"' && c != '\\') {
            continue;
        }
        out.append(text, plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            static constexpr char HEX[] = "0123456789abcdef";
            out += "\\u00";
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
        }
    }
    out.append(text, plain, text.size() - plain);
    out += '"';
}

} // namespace

std::string NorakitAnalytics::BuildBatchBody(const std::vector<NorakitLogItem>& records, const StaticInfo& info)
{
    // The install's facts, in the byte order of their names: each record is written with its own
    // entries and these merged in that order (a fact replaces an entry of the same name), which is
    // how the body has always been laid out. Written straight into one string: a batch is built
    // every few seconds while the service is away, and a document of maps cost some 170
    // allocations each time.
    const std::pair<std::string_view, const std::string*> facts[] = {
        { "androidId", &info.android_id }, { "attrid", &info.attrid }, { "deviceId", &info.deviceid },
        { "gameName", &info.gameName }, { "idfa", &info.idfa }, { "idfv", &info.idfv }, { "package", &info.pn },
        { "platform", &info.platform }, { "sessionId", &info.sessionId }, { "uid", &info.uid },
    };
    size_t size = 16;
    for (const NorakitLogItem& record : records) {
        size += 2;
        for (const auto& [key, value] : record.Data()) {
            size += key.size() + value.size() + 6;
        }
        for (const auto& [key, value] : facts) {
            size += key.size() + value->size() + 6;
        }
    }
    std::string body;
    body.reserve(size + size / 8);
    body += "{\"__logs__\":[";
    for (size_t r = 0; r < records.size(); ++r) {
        body += r ? ",{" : "{";
        bool first = true;
        auto entry = [&](std::string_view key, std::string_view value) {
            body += first ? "" : ",";
            first = false;
            AppendJsonString(body, key);
            body += ':';
            AppendJsonString(body, value);
        };
        const auto& data = records[r].Data();
        auto it = data.begin();
        for (const auto& [name, value] : facts) {
            if (value->empty()) {
                continue;
            }
            for (; it != data.end() && std::string_view(it->first) < name; ++it) {
                entry(it->first, it->second);
            }
            if (it != data.end() && std::string_view(it->first) == name) {
                ++it;
            }
            entry(name, *value);
        }
        for (; it != data.end(); ++it) {
            entry(it->first, it->second);
        }
        body += '}';
    }
    body += "]}";
    return body;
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
