#pragma once
#include <cstdint>
#include <map>
#include <string>

// One event record: a text map made at creation with "value" (the parameters as JSON text), "ev",
// "clientTs" (Unix seconds) and "logIndex" (a process-wide counter taken under a lock). Entries with
// an empty value are never added.
class NorakitLogItem {
public:
    using Params = std::map<std::string, std::string>;

    NorakitLogItem(const std::string& eventName, const Params& params);

    void Add(const std::string& key, const std::string& value);
    const std::map<std::string, std::string>& Data() const { return m_data; }
    std::string Get(const std::string& key) const;

    // The next record's index; for tests that start a fresh process.
    static void ResetCounterForTests();

private:
    std::map<std::string, std::string> m_data;
};
