/*
 * Builds an event record as a flat text map: the parameters packed into one JSON text, plus the
 * name, the time and an index from a counter shared by the whole process. The counter's lock keeps
 * records built on different threads from getting the same index.
 */
#include "ads/NorakitLogItem.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/runtime/Clock.h"

namespace {

std::mutex s_counterLock;
int64_t s_counter { 0 };

int64_t NextIndex()
{
    std::lock_guard lock(s_counterLock);
    return s_counter++;
}

} // namespace

NorakitLogItem::NorakitLogItem(const std::string& eventName, const Params& params)
{
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    for (const auto& [key, text] : params) {
        if (!key.empty()) {
            value[key] = text;
        }
    }
    // Without parameters this is "{}", so the entry is still written; invalid UTF-8 is replaced,
    // where dump() would otherwise throw.
    Add("value", value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    Add("ev", eventName);
    Add("clientTs", std::to_string(Clock::UtcNow().ToUnixMilliseconds() / 1000));
    Add("logIndex", std::to_string(NextIndex()));
}

void NorakitLogItem::Add(const std::string& key, const std::string& value)
{
    // An empty value is skipped and does not clear an earlier one.
    if (!value.empty()) {
        m_data[key] = value;
    }
}

std::string NorakitLogItem::Get(const std::string& key) const
{
    const auto it = m_data.find(key);
    return it == m_data.end() ? std::string() : it->second;
}

void NorakitLogItem::ResetCounterForTests()
{
    std::lock_guard lock(s_counterLock);
    s_counter = 0;
}
