// frandle-services: the reference cash-out service and event log endpoint, for local play and tests.
#include "tools/services/PromoService.h"
#include "tools/services/ServiceState.h"
#include "tools/services/ServicesOptions.h"
#include "tools/services/ServicesServer.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

// None when the file cannot be opened; an empty file gives an empty string, which the JSON check
// in main then refuses.
std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

// Everything the server depends on is checked before a port is opened. Exit codes: 0 for help or a
// normal stop, 1 when serving failed, 2 for bad options, secret, rules or database, 3 when the
// address cannot be bound.
int main(int argc, char** argv)
{
    std::string error;
    const auto options = ServicesOptions::Parse(argc, argv, error);
    if (!options) {
        std::cerr << "frandle-services: " << error << " (frandle-services --help)\n";
        return 2;
    }
    // Answered before the secret and the rules are looked for, so help works on a machine that has
    // neither.
    if (options->help) {
        std::cout << ServicesOptions::Usage();
        return 0;
    }

    const auto secret = options->ResolveSecret(error);
    if (!secret) {
        std::cerr << "frandle-services: " << error << "\n";
        return 2;
    }
    const auto rules = ReadFile(options->rulesPath);
    if (!rules || !nlohmann::json::parse(*rules, nullptr, false).is_object()) {
        std::cerr << "frandle-services: the rules file " << options->rulesPath << " is missing or not a JSON object\n";
        return 2;
    }
    auto database = ServiceDatabase::Open(options->dbPath, error);
    if (!database) {
        std::cerr << "frandle-services: " << error << "\n";
        return 2;
    }
    if (!ServicesServer::IsLoopbackAddress(options->host))
        std::cerr << "frandle-services: serving on " << options->host << "; admin requests and faults stay loopback-only\n";

    ServiceState state(*secret, { *rules, options->clockMs, options->faults }, std::move(database));

    // Signals are taken by this thread alone (sigtimedwait below); every thread the server starts
    // inherits the blocked mask. A client that goes away must not kill the process by SIGPIPE.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    ServicesServer server(state, options->quiet);
    // The promo routes have to be in place before serving starts.
    PromoService::Register(server, options->promoDir);
    if (!server.Bind(options->host, options->port, error)) {
        std::cerr << "frandle-services: " << error << "\n";
        return 3;
    }
    // Printed after Bind, so with --port 0 it shows the real port; endl flushes it, so a program
    // reading through a pipe sees it at once.
    std::cout << "frandle-services listening on " << server.Url() << std::endl;

    std::atomic<bool> finished { false };
    bool served = true;
    std::thread serving([&] {
        // served can be a plain bool because main reads it only after join.
        served = server.Run();
        finished = true;
        // The signal is blocked in this thread too, so it stays pending for sigtimedwait instead
        // of ending the process.
        kill(getpid(), SIGTERM); // wakes the wait below if serving ended on its own
    });

    const auto start = std::chrono::steady_clock::now();
    while (!finished) {
        // 200 ms; a wait that runs out returns -1, matches no signal, and lets the time limit and
        // finished be checked again.
        timespec tick { 0, 200'000'000 };
        const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
        if (signal == SIGINT || signal == SIGTERM)
            break;
        if (options->maxSeconds > 0 && std::chrono::steady_clock::now() - start >= std::chrono::seconds(options->maxSeconds)) {
            std::cerr << "frandle-services: stopping after " << options->maxSeconds << " seconds (--max-seconds)\n";
            break;
        }
    }
    // Repeated because a Stop that comes before the library is listening does not end it. The loop
    // is over once the serving thread has set finished, so the join below does not wait long.
    while (!finished) {
        server.Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    serving.join();
    if (!served) {
        std::cerr << "frandle-services: serving failed\n";
        return 1;
    }
    return 0;
}
