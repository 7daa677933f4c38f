#pragma once
#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The reference services (frandle-services) as a child process of a test: started on a free
// loopback port, its URL read from its first output line, stopped with SIGTERM when the fixture goes
// (SIGKILL if it does not stop in time). The child also dies with the test process, and gives up on
// its own after --max-seconds, so a crashed test never leaves a server behind.
class ServicesProcess {
public:
    struct Options {
        // Extra command-line options, e.g. {"--secret", "...", "--clock-ms", "1700000000000"}.
        std::vector<std::string> args;
        // Unless args has its own --max-seconds.
        int maxSeconds { 600 };
        // Environment entries added for the child, "NAME=value".
        std::vector<std::string> env;
    };

    // FRANDLE_BINARY_DIR "/tools/services/frandle-services"
    static std::string BinaryPath();

    // None (with the reason in error, including the server's own output) when it did not come up.
    static std::unique_ptr<ServicesProcess> Start(const Options& options, std::string* error = nullptr);
    static std::unique_ptr<ServicesProcess> Start() { return Start(Options {}); }

    ~ServicesProcess();
    ServicesProcess(const ServicesProcess&) = delete;
    ServicesProcess& operator=(const ServicesProcess&) = delete;

    // "http://127.0.0.1:PORT", without a trailing slash.
    const std::string& Url() const { return m_url; }
    std::string UrlFor(const std::string& path) const { return m_url + path; }
    int Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }

    // SIGTERM (or the given signal), then waits; gives the exit status, or none if it had to be killed.
    std::optional<int> Stop(int signal = 15);
    // What the server wrote to its error stream so far (its request log and errors).
    std::string LogText() const;

    // The admin requests, over a plain client of their own (not the game's net layer under test).
    // GET /admin/requests: {"requests":[...],"reviews":[...],"log_records":[...],"faults":{...}}
    nlohmann::json Requests(const std::string& pathFilter = {}) const;
    bool SetFault(const std::string& endpoint, const nlohmann::json& fault) const;
    bool ClearFaults() const;
    bool SetRules(const std::string& configurationAnswer) const;
    bool SetClockMs(std::optional<int64_t> ms) const;
    bool ResolveReview(const std::string& reviewId, const std::string& status) const;
    bool Reset() const;

private:
    ServicesProcess() = default;
    bool AdminPost(const std::string& path, const std::string& body) const;

    pid_t m_pid { -1 };
    std::string m_url;
    std::string m_host;
    int m_port { 0 };
    std::string m_logPath;
};
