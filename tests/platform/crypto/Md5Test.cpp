/*
 * Compares Md5Hex with known digests, written in lower-case hex, for empty, ASCII and UTF-8 text
 * and for text with a NUL inside.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Md5.h"

namespace {

struct Md5Case {
    std::string text;
    std::string hex;
};

TEST(Md5Test, KnownDigests)
{
    // RFC 1321 test suite, plus a UTF-8 text (digested as its bytes, not as UTF-16 units).
    const Md5Case cases[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "a", "0cc175b9c0f1b6a831c399e269772661" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
            "57edf4a22be3c955ac49da2e2107b67a" },
        { "caf\xc3\xa9", "07117fe4a1ebd544965dc19573183da2" },
    };
    for (const Md5Case& c : cases) {
        EXPECT_EQ(Md5Hex(c.text), c.hex) << c.text;
    }
}

TEST(Md5Test, EmbeddedNulIsPartOfTheText)
{
    // The explicit length 3 keeps the NUL and the b; a view made from the bare literal would end
    // at the NUL and digest just the a.
    EXPECT_EQ(Md5Hex(std::string_view("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

} // namespace
