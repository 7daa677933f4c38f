/*
 * Checks which URLs may be requested at all, and which host names count as this machine. The
 * policy answers with a refusal text, or with no value when the URL is allowed. The host cases
 * test the narrower question on which the exception for plain http depends.
 */
#include "platform/net/UrlPolicy.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlPolicy, HttpsGoesAnywhereAndPlainHttpOnlyToThisMachine)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] {
        { "https://cash.example.com/v1/rule/get", true },
        { "https://203.0.113.7:8443/x", true },
        { "HTTPS://EXAMPLE.COM/", true },
        { "http://127.0.0.1:8790/v1/rule/get", true },
        { "http://127.45.6.7/", true },
        { "http://localhost:1234/timestamp", true },
        { "http://LOCALHOST/", true },
        { "http://[::1]:8080/", true },
        { "http://example.com/", false },
        { "http://10.0.0.1/", false },
        { "http://128.0.0.1/", false },
        { "http://[::2]/", false },
        { "http://[::ffff:127.0.0.1]/", false },
        { "http://127.0.0.1.example.com/", false },
        { "http://localhost.example.com/", false },
        { "http://127.0.0.1@example.com/", false },
        { "http://localhost:80@example.com/", false },
        { "ftp://127.0.0.1/file", false },
        { "file:///etc/passwd", false },
        { "127.0.0.1:8790/timestamp", false },
        { "not a url", false },
        { "", false },
    };
    for (const auto& c : cases) {
        const auto refusal = UrlPolicy::Check(c.url);
        EXPECT_EQ(!refusal.has_value(), c.allowed) << c.url << ": " << refusal.value_or("");
        if (refusal) {
            EXPECT_FALSE(refusal->empty()) << c.url;
        }
    }
    EXPECT_NE(UrlPolicy::Check("http://example.com/")->find("plain http is refused"), std::string::npos);
}

TEST(UrlPolicy, LoopbackHostsAreNamedOrNumericLocalAddresses)
{
    for (const char* host : { "localhost", "127.0.0.1", "127.255.255.254", "[::1]", "[0:0:0:0:0:0:0:1]" })
        EXPECT_TRUE(UrlPolicy::IsLoopbackHost(host)) << host;
    // Hosts are expected as a URL writes them, so ::1 without brackets fails, as do the short form
    // 127.1 and names with a final dot.
    for (const char* host : { "localhost.", "::1", "[::]", "0.0.0.0", "127.1", "127.0.0.1.", "example.com", "" })
        EXPECT_FALSE(UrlPolicy::IsLoopbackHost(host)) << host;
}

} // namespace
