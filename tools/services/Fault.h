#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// One injected fault for an endpoint. Several kinds combine: a delay, then one way of answering.
struct Fault {
    int delayMs { 0 };
    // Answer this HTTP status (with a small JSON body, or `body`) without serving the request.
    int status { 0 };
    // The real answer with its body cut in half: a well-formed HTTP answer carrying malformed JSON.
    bool broken { false };
    // The real answer's length is announced, half of it is sent, then the connection closes.
    bool truncate { false };
    // The connection closes without any answer.
    bool drop { false };
    // The request is served (and whatever it stores is stored), then the connection closes without
    // the answer: the client cannot know what happened.
    bool dropAfter { false };
    // Answer this body (with the real status, or with `status` when one is given) instead of the real one.
    std::optional<std::string> body;
    // How many requests it applies to before it clears itself; 0 = until cleared.
    int count { 0 };

    // "delay:200,status:500,broken,truncate,drop,drop-after,count:2,body:TEXT" (body takes the rest of the text).
    static std::optional<Fault> Parse(std::string_view text, std::string& error);
    // {"delay_ms":200,"status":500,"broken":true,"truncate":true,"drop":true,"drop_after":true,"body":"...","count":2}
    static std::optional<Fault> FromJson(const nlohmann::json& json, std::string& error);
    nlohmann::json ToJson() const;
};
