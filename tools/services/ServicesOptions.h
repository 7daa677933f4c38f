#pragma once
#include "tools/services/Fault.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The command line of frandle-services.
struct ServicesOptions {
    std::string host { "127.0.0.1" };
    int port { 8765 };
    std::string rulesPath;
    std::string dbPath; // empty: in memory
    std::optional<std::string> secret;
    std::string configPath;
    std::optional<int64_t> clockMs;
    std::vector<std::pair<std::string, Fault>> faults;
    // The cross-promotion catalogue and videos are served from this folder.
    std::string promoDir;
    // A safety net for tests: the server stops on its own after this many seconds (0 = never).
    int maxSeconds { 0 };
    bool quiet { false };
    bool help { false };

    static std::optional<ServicesOptions> Parse(int argc, char** argv, std::string& error);
    static const char* Usage();

    // The signing secret: --secret, else FRANDLE_CASHOUT_SECRET, else "cashout_secret" in the
    // deployment configuration. None (with the reason) when none of them gives one.
    std::optional<std::string> ResolveSecret(std::string& error) const;
};
