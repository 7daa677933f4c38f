/*
 * Holds the settings that can change while the services run: the rules text, the clock and the
 * faults by endpoint. m_mutex guards these three, and the getters give copies, so callers use the
 * result without the lock. The starting values stay in m_initial, from which Reset restores them.
 * The secret is read without the lock because nothing here changes it after construction.
 */
#include "tools/services/ServiceState.h"

#include "tools/services/Md5.h"

#include <chrono>

ServiceState::ServiceState(std::string secret, Initial initial, std::unique_ptr<ServiceDatabase> database)
    : m_secret(std::move(secret))
    , m_initial(std::move(initial))
    , m_database(std::move(database))
    , m_rulesText(m_initial.rulesText)
    , m_clockMs(m_initial.clockMs)
{
    // A database file keeps what earlier runs stored; only an explicit reset empties it.
    for (const auto& [endpoint, fault] : m_initial.faults)
        m_faults[endpoint] = fault;
}

// The signature is the MD5 of the body followed directly by the secret: body "{}" and secret "k"
// hash "{}k". The hash is in lowercase, so an uppercase sign does not match.
bool ServiceState::IsSignatureValid(std::string_view body, std::string_view sign) const
{
    std::string signed_text(body);
    signed_text += m_secret;
    return ConstantTimeEquals(Md5Hex(signed_text), sign);
}

std::string ServiceState::RulesText() const
{
    std::lock_guard lock(m_mutex);
    return m_rulesText;
}

nlohmann::json ServiceState::Rules() const
{
    // RulesText takes the lock itself, so it must not be held here. Text that is not a JSON object
    // gives an empty object.
    auto json = nlohmann::json::parse(RulesText(), nullptr, false);
    return json.is_object() ? json : nlohmann::json::object();
}

bool ServiceState::SetRulesText(std::string text, std::string& error)
{
    // Parsed only as a check. The text itself is kept, so RulesText gives it back with its spacing
    // and key order.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        error = "the configuration answer must be a JSON object";
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_rulesText = std::move(text);
    return true;
}

int64_t ServiceState::NowMs() const
{
    {
        // A set clock stands still at its value until changed; without one, system time is used.
        std::lock_guard lock(m_mutex);
        if (m_clockMs)
            return *m_clockMs;
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void ServiceState::SetClockMs(std::optional<int64_t> ms)
{
    std::lock_guard lock(m_mutex);
    m_clockMs = ms;
}

void ServiceState::SetFault(const std::string& endpoint, Fault fault)
{
    std::lock_guard lock(m_mutex);
    // Replaces an earlier fault for the endpoint whole, including what was left of its count.
    m_faults[endpoint] = std::move(fault);
}

void ServiceState::ClearFault(const std::string& endpoint)
{
    std::lock_guard lock(m_mutex);
    m_faults.erase(endpoint);
}

void ServiceState::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::optional<Fault> ServiceState::TakeFault(const std::string& endpoint)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_faults.find(endpoint);
    if (found == m_faults.end())
        return std::nullopt;
    Fault fault = found->second;
    // With count 2, the first call leaves 1, the second erases the entry and the third finds none.
    // A count of 0 is never lowered, so that fault stays. The copy was taken before, so it
    // survives the erase.
    if (found->second.count > 0 && --found->second.count == 0)
        m_faults.erase(found);
    return fault;
}

nlohmann::json ServiceState::Faults() const
{
    std::lock_guard lock(m_mutex);
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [endpoint, fault] : m_faults)
        json[endpoint] = fault.ToJson();
    return json;
}

void ServiceState::Reset()
{
    {
        std::lock_guard lock(m_mutex);
        m_rulesText = m_initial.rulesText;
        m_clockMs = m_initial.clockMs;
        // Cleared first, so faults added since the start do not remain beside the initial ones.
        m_faults.clear();
        for (const auto& [endpoint, fault] : m_initial.faults)
            m_faults[endpoint] = fault;
    }
    // The database has its own lock, so this runs after m_mutex is released and the two are never
    // held together.
    m_database->Clear();
}
