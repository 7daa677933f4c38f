#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// One blocking HTTP GET for an SDK's worker thread, on a private request loop (never the frame
// loop's), with the same address policy as every other request of the game.
struct SdkHttpAnswer {
    bool ok { false };
    long status { 0 };
    std::string error;
    std::string body;
};

class SdkHttp {
public:
    static constexpr int TIMEOUT_MS = 5'000;

    static SdkHttpAnswer Get(const std::string& url, int timeoutMs = TIMEOUT_MS);
    // The answer's body as a JSON object; none with the reason in error.
    static std::optional<nlohmann::json> GetJson(const std::string& url, std::string& error, int timeoutMs = TIMEOUT_MS);
    // Percent-encodes a query value.
    static std::string Encode(std::string_view value);
};
