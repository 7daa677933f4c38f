#pragma once
#include <optional>
#include <string>
#include <string_view>

// Which addresses a web request may reach. HTTPS goes anywhere (with certificate checks); plain HTTP
// only to this machine, where the reference services run for local play and tests.
class UrlPolicy {
public:
    // None when the URL may be requested; otherwise why it is refused.
    static std::optional<std::string> Check(std::string_view url);

    // True for "localhost", 127.0.0.0/8 and [::1]; a host as a URL spells it (IPv6 in brackets).
    static bool IsLoopbackHost(std::string_view host);
    static bool IsLoopbackUrl(std::string_view url);
};
