#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// One injected fault for an endpoint. Several kinds combine: a delay, then one way of answering.
struct Fault {
    int delayMs { 0 };
    // Answer this HTTP status (with a small JSON body) instead of the real answer.
    int status { 0 };
    // The real answer with its body cut in half: a well-formed HTTP answer carrying malformed JSON.
    bool broken { false };
    // The real answer's length is announced, half of it is sent, then the connection closes.
    bool truncate { false };
    // The connection closes without any answer.
    bool drop { false };
    // Answer this body (with the real status) instead of the real one.
    std::optional<std::string> body;
    // How many requests it applies to before it clears itself; 0 = until cleared.
    int count { 0 };

    // "delay:200,status:500,broken,truncate,drop,count:2,body:TEXT" (body takes the rest of the text).
    static std::optional<Fault> Parse(std::string_view text, std::string& error);
    // {"delay_ms":200,"status":500,"broken":true,"truncate":true,"drop":true,"body":"...","count":2}
    static std::optional<Fault> FromJson(const nlohmann::json& json, std::string& error);
    nlohmann::json ToJson() const;
};
