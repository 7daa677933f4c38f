/*
 * Decides whether a URL may be requested by splitting it with libcurl's parser and judging scheme
 * and host. Check returns a reason for refusal or nothing, and uses the same loopback test that is
 * offered separately to callers.
 */
#include "platform/net/UrlPolicy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace {

struct UrlParts {
    std::string scheme;
    std::string host;
};

std::string Lowercase(std::string_view text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for negative values.
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Parsed by libcurl itself, so the host judged here is the host the transfer will connect to.
std::optional<UrlParts> Parse(std::string_view url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle)
        return std::nullopt;
    const std::string text(url);
    // A zero byte would cut the text short at c_str(), so the URL judged would differ from the one
    // given. With flags 0 libcurl guesses no scheme: "example.com/x" fails to parse.
    if (text.find('\0') != std::string::npos || curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return std::nullopt;

    UrlParts parts;
    char* part = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_SCHEME, &part, 0) != CURLUE_OK)
        return std::nullopt;
    // libcurl allocates each part, so it is copied and then released with curl_free.
    parts.scheme = Lowercase(part);
    curl_free(part);
    part = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_HOST, &part, 0) != CURLUE_OK)
        return std::nullopt;
    parts.host = Lowercase(part);
    curl_free(part);
    return parts;
}

} // namespace

bool UrlPolicy::IsLoopbackHost(std::string_view host)
{
    const std::string name = Lowercase(host);
    if (name == "localhost")
        return true;

    in_addr v4 {};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;

    // The length test rejects "[]", which has no address inside. For IPv6 only ::1 matches.
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        const std::string inner = name.substr(1, name.size() - 2);
        in6_addr v6 {};
        if (inet_pton(AF_INET6, inner.c_str(), &v6) == 1)
            return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    }
    return false;
}

bool UrlPolicy::IsLoopbackUrl(std::string_view url)
{
    // A URL that does not parse counts as not loopback.
    const auto parts = Parse(url);
    return parts && IsLoopbackHost(parts->host);
}

std::optional<std::string> UrlPolicy::Check(std::string_view url)
{
    const auto parts = Parse(url);
    if (!parts)
        return "malformed URL: " + std::string(url);
    if (parts->host.empty())
        return "URL without a host: " + std::string(url);
    if (parts->scheme == "https")
        return std::nullopt;
    if (parts->scheme == "http") {
        if (IsLoopbackHost(parts->host))
            return std::nullopt;
        return "plain http is refused for the non-loopback host " + parts->host + "; use https";
    }
    return "unsupported URL scheme \"" + parts->scheme + "\" (only https, and http to loopback hosts)";
}
