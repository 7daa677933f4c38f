/*
 * Answers HTTP requests by passing them through one common path over a shared ServiceState. Serve
 * records a request, takes a fault set for its endpoint, runs the route's handler, fills in the
 * answer and completes the record; the admin routes are wired around Serve, so it neither records
 * them nor applies faults to them. The constructor sets up the routes, AddGet can add more, and
 * Bind must succeed before Run. Run blocks its thread while Stop is called from another one, and
 * both go by flags kept under m_stopMutex.
 */
#include "tools/services/ServicesServer.h"

#include "tools/services/AdminService.h"
#include "tools/services/AdsService.h"
#include "tools/services/CashoutService.h"
#include "tools/services/EventLogService.h"
#include "tools/services/PromoService.h"
#include "tools/services/ServiceState.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

// 16 MiB, or 16,777,216 bytes; the library refuses a larger body itself.
constexpr size_t MAX_REQUEST_BYTES = 16 * 1024 * 1024;

// The machine's real time, not the clock that SetClockMs changes, so a test that moves the service
// clock does not shift the times at which requests are recorded.
int64_t WallClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The address family decides which structure the storage really holds. For another family, such as
// a Unix socket, the result is false and ip and port stay as they were.
bool Describe(const sockaddr_storage& address, std::string& ip, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    } else {
        return false;
    }
    ip = text;
    return true;
}

// The server library gives a handler no socket, so the connection is found by its two end points
// among this process's descriptors and shut down: the client sees it close without an answer.
bool DropConnection(const httplib::Request& request)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        sockaddr_storage local {}, peer {};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        // Files and pipes fail the first call, and a listening socket fails the second because it
        // has no peer, so just connected sockets get past this.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0
            || getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        std::string localIp, peerIp;
        int localPort = -1, peerPort = -1;
        if (!Describe(local, localIp, localPort) || !Describe(peer, peerIp, peerPort))
            continue;
        if (localPort == request.local_port && peerPort == request.remote_port && peerIp == request.remote_addr) {
            // shutdown, not close: the descriptor still belongs to the server library, which
            // closes it later. Closing it here would let its number be reused while the library
            // still holds it.
            shutdown(fd, SHUT_RDWR);
            return true;
        }
    }
    return false;
}

// Names are put in lower case so that a reader of the record need not know how the client spelled
// them. The result is an object, so of a repeated header just the last value visited remains.
nlohmann::json HeadersJson(const httplib::Request& request)
{
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) {
        std::string key = name;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Headers the server library adds for itself are not what the client sent.
        if (key == "remote_addr" || key == "remote_port" || key == "local_addr" || key == "local_port")
            continue;
        headers[key] = value;
    }
    return headers;
}

} // namespace

// The option parser checks --fault against this too, so an endpoint that is not listed here cannot
// be given a fault on the command line.
bool ServicesServer::IsServiceEndpoint(std::string_view path)
{
    return path == RULE_GET || path == CASH_REVIEW || path == TIMESTAMP || path == LOG_TRACK || AdsService::IsEndpoint(path)
        || PromoService::IsEndpoint(path);
}

bool ServicesServer::IsLoopbackAddress(std::string_view address)
{
    std::string text(address);
    if (text.starts_with("::ffff:"))
        text = text.substr(7);
    in_addr v4 {};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 {};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1)
        return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    return false;
}

ServicesServer::ServicesServer(ServiceState& state, bool quiet)
    : m_state(state)
    , m_quiet(quiet)
    , m_server(std::make_unique<httplib::Server>())
{
    // Without SO_REUSEPORT (the library's default sets it), a second server on a taken port fails
    // to bind instead of silently sharing the port with the first.
    m_server->set_socket_options([](socket_t sock) {
        // Lets a restarted server bind while connections of the previous run are still in
        // TIME_WAIT.
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    m_server->set_payload_max_length(MAX_REQUEST_BYTES);
    // These limits are in seconds. They keep an idle or stalled client from holding one of the
    // library's worker threads for long.
    m_server->set_keep_alive_timeout(2);
    m_server->set_read_timeout(5, 0);
    m_server->set_write_timeout(5, 0);
    if (!m_quiet) {
        m_server->set_logger([](const httplib::Request& request, const httplib::Response& response) {
            std::cerr << "frandle-services: " << request.method << " " << request.path << " -> " << response.status << "\n";
        });
    }
    Route();
}

ServicesServer::~ServicesServer() = default;

void ServicesServer::Route()
{
    // This runs before a route is looked up, so a new route under /admin/ is guarded without a
    // check of its own. Handled ends the request here with the 403; Unhandled lets routing go on.
    m_server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (request.path.rfind("/admin/", 0) == 0 && !IsLoopbackAddress(request.remote_addr)) {
            response.status = 403;
            response.set_content(R"({"ok":false,"error":"admin requests are answered on loopback only"})", ServiceAnswer::JSON_TYPE);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // The route lambdas live as long as m_server and hold this and a reference to the state, so
    // the state must outlive the server.
    ServiceState& state = m_state;
    m_server->Post(RULE_GET, [this, &state](const httplib::Request& request, httplib::Response& response) {
        Serve(RULE_GET, request, response, [&state](const httplib::Request& r, int64_t) { return CashoutService::RuleGet(r, state); });
    });
    m_server->Post(CASH_REVIEW, [this, &state](const httplib::Request& request, httplib::Response& response) {
        Serve(CASH_REVIEW, request, response, [&state](const httplib::Request& r, int64_t) { return CashoutService::Review(r, state); });
    });
    m_server->Get(TIMESTAMP, [this, &state](const httplib::Request& request, httplib::Response& response) {
        Serve(TIMESTAMP, request, response, [&state](const httplib::Request& r, int64_t) { return CashoutService::Timestamp(r, state); });
    });
    m_server->Post(LOG_TRACK, [this, &state](const httplib::Request& request, httplib::Response& response) {
        // The event log handler gets the id of the request record that Serve has just added; the
        // three routes above ignore it.
        Serve(LOG_TRACK, request, response, [&state](const httplib::Request& r, int64_t id) { return EventLogService::Track(r, id, state); });
    });

    // Turns a plain AdminService function into a route handler. The inner lambda copies the
    // function pointer, because the parameter is gone once the wrapper has returned.
    auto admin = [&state](ServiceAnswer (*handler)(const httplib::Request&, ServiceState&)) {
        return [&state, handler](const httplib::Request& request, httplib::Response& response) {
            const ServiceAnswer answer = handler(request, state);
            response.status = answer.status;
            response.set_content(answer.body, answer.contentType);
        };
    };
    // Serve is private, so it is handed over as a callback; requests passed to it get the same
    // recording and faults as the routes above.
    AdsService::Register(*m_server, state, [this](const std::string& e, const httplib::Request& q, httplib::Response& r, const Handler& h) { Serve(e, q, r, h); });

    m_server->Get("/admin/requests", admin(&AdminService::Requests));
    m_server->Post("/admin/fault", admin(&AdminService::SetFault));
    m_server->Post("/admin/rules", admin(&AdminService::SetRules));
    m_server->Post("/admin/clock", admin(&AdminService::SetClock));
    m_server->Post("/admin/review", admin(&AdminService::ResolveReview));
    m_server->Post("/admin/reset", admin(&AdminService::Reset));
}

// The endpoint and the handler are kept inside the route, since requests arrive long after this
// call. Add routes before Run, because the library does not lock its route list against running
// requests.
void ServicesServer::AddGet(const std::string& endpoint, const std::string& pattern, Handler handler)
{
    m_server->Get(pattern, [this, endpoint, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
        Serve(endpoint, request, response, handler);
    });
}

// The record is added first, so a dropped or delayed request shows up too, and each way out
// finishes that record; status 0 there means no answer was delivered. Faults apply in a fixed
// order: delay, drop, status, then the handler, then body, broken, drop-after and truncate. Drop
// and status therefore leave the handler uncalled, while drop-after lets it take effect and loses
// just the answer.
void ServicesServer::Serve(const std::string& endpoint, const httplib::Request& request, httplib::Response& response, const Handler& handler)
{
    ServiceDatabase::Request record;
    record.method = request.method;
    record.path = request.path;
    record.peer = request.remote_addr;
    record.headers = HeadersJson(request);
    record.body = request.body;
    record.receivedMs = WallClockMs();
    const int64_t id = m_state.Database().AddRequest(record);

    // Faults are for tests on this machine; a peer elsewhere always gets the real answer.
    const std::optional<Fault> fault = IsLoopbackAddress(request.remote_addr) ? m_state.TakeFault(endpoint) : std::nullopt;
    // A fault may carry arbitrary body text; with the replace handler, bytes that are not UTF-8 do
    // not make dump throw.
    std::string note = fault ? "fault " + fault->ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : std::string();

    if (fault && fault->delayMs > 0 && !Delay(fault->delayMs)) {
        m_state.Database().FinishRequest(id, 0, std::nullopt, note + " (stopped while delayed)");
        DropConnection(request);
        return;
    }
    if (fault && fault->drop) {
        // On record before the client can see the connection close.
        m_state.Database().FinishRequest(id, 0, std::nullopt, note);
        if (!DropConnection(request))
            m_state.Database().FinishRequest(id, 0, std::nullopt, note + " (connection not found)");
        // Reaches the client just when the connection was not found; otherwise the socket is
        // already shut down.
        response.status = 500;
        return;
    }
    // Returns before the body edits below, so broken and truncate have no effect together with a
    // status.
    if (fault && fault->status != 0) {
        const ServiceAnswer answer
            = ServiceAnswer::Json(fault->status, fault->body ? *fault->body : CashoutService::StateBody(fault->status, "injected fault"));
        Write(answer, false, response);
        m_state.Database().FinishRequest(id, answer.status, std::nullopt, note);
        return;
    }

    ServiceAnswer answer = handler(request, id);
    if (fault && fault->body)
        answer.body = *fault->body;
    // Done after the body replacement, so a 10-character body:TEXT with broken sends its first 5.
    // The HTTP answer itself stays complete, with a length that matches the shorter body; truncate
    // is the fault that breaks the transfer.
    if (fault && fault->broken)
        answer.body.resize(answer.body.size() / 2);
    if (!answer.note.empty())
        note = note.empty() ? answer.note : note + "; " + answer.note;
    if (fault && fault->dropAfter) {
        // As with drop, the record is complete before the client can see the close. It keeps the
        // handler's signature result.
        m_state.Database().FinishRequest(id, 0, answer.signOk, note + " (answer dropped)");
        DropConnection(request);
        response.status = 500;
        return;
    }
    Write(answer, fault && fault->truncate, response);
    // Write has only filled in the response; the library sends it after Serve returns, so the
    // record is finished before the client has the answer.
    m_state.Database().FinishRequest(id, answer.status, answer.signOk, note);
}

void ServicesServer::Write(const ServiceAnswer& answer, bool truncate, httplib::Response& response)
{
    response.status = answer.status;
    if (!truncate) {
        response.set_content(answer.body, answer.contentType);
        return;
    }
    // The whole length is announced, half of the bytes go out, then the provider gives up and the
    // library closes the connection.
    auto body = std::make_shared<std::string>(answer.body.empty() ? std::string("{}") : answer.body);
    // The provider runs after Write has returned, so it shares ownership of the text. A 10-byte
    // body announces 10 bytes, sends 5 and stops; an empty one becomes "{}" so that there is
    // something to cut.
    response.set_content_provider(body->size(), answer.contentType, [body](size_t offset, size_t, httplib::DataSink& sink) {
        const size_t half = body->size() / 2;
        if (offset < half)
            sink.write(body->data() + offset, half - offset);
        return false;
    });
}

// The wait returns the value of m_stopping at its end: false after the full time, true once Stop
// has set it, at once if that was earlier. The lock is released while waiting, so several requests
// can be delayed together and Stop can still get in.
bool ServicesServer::Delay(int milliseconds)
{
    std::unique_lock lock(m_stopMutex);
    return !m_stopSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stopping; });
}

bool ServicesServer::Bind(const std::string& host, int port, std::string& error)
{
    m_host = host;
    if (port == 0) {
        const int bound = m_server->bind_to_any_port(host);
        if (bound <= 0) {
            error = "cannot bind " + host + " on a free port";
            return false;
        }
        // The port the system chose, not the 0 asked for, so Url and Port are useful only after a
        // successful Bind.
        m_port = bound;
    } else {
        if (!m_server->bind_to_port(host, port)) {
            error = "cannot bind " + host + ":" + std::to_string(port);
            return false;
        }
        m_port = port;
    }
    return true;
}

std::string ServicesServer::Url() const
{
    const bool v6 = m_host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + m_host + "]" : m_host) + ":" + std::to_string(m_port);
}

// A Stop that came first makes this return true without serving. The lock must be released before
// listening, which blocks until the end; holding it would lock Stop out. A Stop that falls between
// the two finds the library not yet running and has to be called again.
bool ServicesServer::Run()
{
    {
        std::lock_guard lock(m_stopMutex);
        if (m_stopping)
            return true;
    }
    return m_server->listen_after_bind();
}

void ServicesServer::Stop()
{
    std::lock_guard lock(m_stopMutex);
    // Set under the lock that Delay waits with, so a request about to wait cannot miss the
    // wake-up.
    m_stopping = true;
    m_stopSignal.notify_all();
    // The library's stop may run once, and only once serving has begun; until then the caller retries.
    if (!m_serverStopped && m_server->is_running()) {
        m_server->stop();
        m_serverStopped = true;
    }
}
