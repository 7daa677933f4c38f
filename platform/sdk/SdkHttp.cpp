/*
 * Makes blocking GET requests, which hold up the calling thread until they finish, and reads the
 * answers as JSON objects. A failed request or unusable body comes back as an empty result with a
 * reason.
 */
#include "platform/sdk/SdkHttp.h"

#include <cctype>

#include "platform/net/WebRequest.h"

SdkHttpAnswer SdkHttp::Get(const std::string& url, int timeoutMs)
{
    auto request = WebRequest::Get(url);
    request->SetTimeoutMs(timeoutMs);
    request->SetMaxResponseBytes(256 * 1024);
    request->SendAndWait();
    SdkHttpAnswer answer;
    answer.ok = request->IsSuccess();
    answer.status = request->GetResponseCode();
    answer.error = request->GetError();
    answer.body = request->GetText();
    return answer;
}

std::optional<nlohmann::json> SdkHttp::GetJson(const std::string& url, std::string& error, int timeoutMs)
{
    const SdkHttpAnswer answer = Get(url, timeoutMs);
    if (!answer.ok) {
        error = answer.error.empty() ? "HTTP " + std::to_string(answer.status) : answer.error;
        return std::nullopt;
    }
    // The last argument turns off parse exceptions; bad text gives a discarded value instead.
    nlohmann::json json = nlohmann::json::parse(answer.body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    return json;
}

std::string SdkHttp::Encode(std::string_view value)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        // Bytes above 127 may be negative as char, which isalnum does not accept and which would
        // break the HEX index; the byte 0xC3 becomes "%C3" through indexes 12 and 3.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += HEX[u >> 4];
            out += HEX[u & 15];
        }
    }
    return out;
}
