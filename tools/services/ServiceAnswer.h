#pragma once
#include <optional>
#include <string>

// What an endpoint answers, before any injected fault changes it.
struct ServiceAnswer {
    static constexpr const char* JSON_TYPE = "application/json;charset=utf-8";

    int status { 200 };
    std::string body;
    std::string contentType { JSON_TYPE };
    // Whether the request's "sign" header was right; none where no signature is checked.
    std::optional<bool> signOk;
    std::string note;

    static ServiceAnswer Json(int status, std::string body, std::string note = {})
    {
        ServiceAnswer answer;
        answer.status = status;
        answer.body = std::move(body);
        answer.note = std::move(note);
        return answer;
    }
};
