#pragma once
#include <string>

// What the host knows about this install when it starts the SDK.
struct InitInfo {
    std::string gameId;
    std::string idfa;
    std::string gameVersion;
    std::string deviceId;
    std::string channel;
};
