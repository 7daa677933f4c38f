#pragma once
#include "tools/services/ServiceAnswer.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace httplib {
class Server;
struct Request;
struct Response;
}
class ServiceState;

// The HTTP front of the reference services: routes, the admin guard, fault injection and the record
// of every request to a service endpoint.
class ServicesServer {
public:
    static constexpr const char* RULE_GET = "/v1/rule/get";
    static constexpr const char* CASH_REVIEW = "/v1/cash/review";
    static constexpr const char* TIMESTAMP = "/timestamp";
    static constexpr const char* LOG_TRACK = "/logstores/sdklog/track";

    static bool IsServiceEndpoint(std::string_view path);
    // A peer address as the server reports it: 127.0.0.0/8, ::1 or an IPv4-mapped 127 address.
    static bool IsLoopbackAddress(std::string_view address);

    ServicesServer(ServiceState& state, bool quiet);
    ~ServicesServer();
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    // Port 0 picks a free port. False with the reason.
    bool Bind(const std::string& host, int port, std::string& error);
    std::string Url() const;
    int Port() const { return m_port; }

    // Serves until Stop; false when serving could not run.
    bool Run();
    // From any thread, as often as needed: ends Run and wakes delayed answers.
    void Stop();

    using Handler = std::function<ServiceAnswer(const httplib::Request&, int64_t requestId)>;
    // A GET endpoint of another service: requests matching the path pattern (a regular expression)
    // are recorded and answered like the built-in ones, with the faults set for `endpoint`.
    void AddGet(const std::string& endpoint, const std::string& pattern, Handler handler);

private:

    void Route();
    void Serve(const std::string& endpoint, const httplib::Request& request, httplib::Response& response, const Handler& handler);
    void Write(const ServiceAnswer& answer, bool truncate, httplib::Response& response);
    // False when the server began to stop during the wait.
    bool Delay(int milliseconds);

    ServiceState& m_state;
    bool m_quiet { false };
    std::unique_ptr<httplib::Server> m_server;
    std::string m_host;
    int m_port { 0 };

    std::mutex m_stopMutex;
    std::condition_variable m_stopSignal;
    bool m_stopping { false };
    bool m_serverStopped { false };
};
