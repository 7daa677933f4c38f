#pragma once
#include "tools/services/Fault.h"
#include "tools/services/ServiceDatabase.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the endpoints share: the signing secret, the configuration answer, the clock, the faults and
// the database. Handlers run on several threads; every accessor takes the lock.
class ServiceState {
public:
    struct Initial {
        std::string rulesText;
        std::optional<int64_t> clockMs;
        std::vector<std::pair<std::string, Fault>> faults;
    };

    ServiceState(std::string secret, Initial initial, std::unique_ptr<ServiceDatabase> database);

    // MD5 of the body followed by the secret, compared with the request's "sign" value.
    bool IsSignatureValid(std::string_view body, std::string_view sign) const;

    std::string RulesText() const;
    // The configuration answer as JSON; an object even if the text does not parse.
    nlohmann::json Rules() const;
    // False (with the reason) when the text is not a JSON object.
    bool SetRulesText(std::string text, std::string& error);

    int64_t NowMs() const;
    void SetClockMs(std::optional<int64_t> ms);

    void SetFault(const std::string& endpoint, Fault fault);
    void ClearFault(const std::string& endpoint);
    void ClearFaults();
    // The fault for the endpoint, if any; a fault with a count is used up by this call.
    std::optional<Fault> TakeFault(const std::string& endpoint);
    nlohmann::json Faults() const;

    // Back to the start: the initial rules, clock and faults, and an empty database.
    void Reset();

    ServiceDatabase& Database() { return *m_database; }

private:
    const std::string m_secret;
    const Initial m_initial;
    std::unique_ptr<ServiceDatabase> m_database;

    mutable std::mutex m_mutex;
    std::string m_rulesText;
    std::optional<int64_t> m_clockMs;
    std::map<std::string, Fault> m_faults;
};
