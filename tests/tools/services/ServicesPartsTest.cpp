/*
 * Tests the building blocks of the service directly, without starting a process: the digest and
 * comparison behind the signature, the parser for fault texts, and the check for loopback
 * addresses.
 */
#include "tools/services/Fault.h"
#include "tools/services/Md5.h"
#include "tools/services/ServicesServer.h"

#include <gtest/gtest.h>

namespace {

TEST(ServicesParts, Md5HexMatchesKnownDigests)
{
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // The explicit length of 3 keeps the null byte and the "b" after it, showing that the digest
    // covers embedded nulls.
    EXPECT_EQ(Md5Hex(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
    EXPECT_EQ(Md5Hex("caf\xc3\xa9"), "07117fe4a1ebd544965dc19573183da2");
    EXPECT_TRUE(ConstantTimeEquals("abc", "abc"));
    EXPECT_FALSE(ConstantTimeEquals("abc", "abd"));
    // Texts of different length are unequal even when one is the beginning of the other.
    EXPECT_FALSE(ConstantTimeEquals("abc", "abcd"));
}

TEST(ServicesParts, FaultTextsParseOrSayWhatIsWrong)
{
    std::string error;
    const auto all = Fault::Parse("delay:250,status:503,count:2", error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->delayMs, 250);
    EXPECT_EQ(all->status, 503);
    EXPECT_EQ(all->count, 2);
    // Everything after "body:" belongs to the body, so the comma inside the JSON does not start a
    // new part.
    const auto body = Fault::Parse("delay:5,body:{\"a\":1,\"b\":2}", error);
    ASSERT_TRUE(body) << error;
    EXPECT_EQ(body->body, std::optional<std::string>("{\"a\":1,\"b\":2}"));
    for (const char* text : { "broken", "truncate", "drop", "" })
        EXPECT_TRUE(Fault::Parse(text, error)) << text << ": " << error;

    // The status is refused at 99, at 600 and with trailing letters; flags take no value, and
    // kinds that exclude each other cannot be joined.
    for (const char* text : { "status:99", "status:600", "status:5x", "delay:-1", "delay", "count:", "drop,status:500",
             "broken,truncate", "drop:1", "explode" }) {
        // Cleared each time so that a message left from the previous text cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(Fault::Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(ServicesParts, LoopbackPeersAreTheLocalAddressesOnly)
{
    for (const char* address : { "127.0.0.1", "127.255.0.9", "::1", "::ffff:127.0.0.1" })
        EXPECT_TRUE(ServicesServer::IsLoopbackAddress(address)) << address;
    // Only numeric addresses are understood: the name "localhost" is not resolved and counts as
    // not local, as does an empty text.
    for (const char* address : { "10.0.0.1", "192.0.2.2", "::2", "::ffff:10.0.0.1", "128.0.0.1", "localhost", "" })
        EXPECT_FALSE(ServicesServer::IsLoopbackAddress(address)) << address;
}

} // namespace
