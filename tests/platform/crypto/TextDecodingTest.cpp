/*
 * Feeds raw bytes to the text decoder and compares the UTF-8 that comes out, first for each byte
 * order mark and then for malformed input under both policies. The UTF-8 validity check is tested
 * on its own.
 */
#include <gtest/gtest.h>

#include "platform/crypto/TextDecoding.h"

namespace {

using TextDecoding::Invalid;

struct DecodeCase {
    std::string bytes;
    std::optional<std::string> text;
};

TEST(TextDecodingTest, ByteOrderMarkSelectsTheEncoding)
{
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer one has to win
    // or the fifth case would gain NULs. Literals are split before an A because it would otherwise
    // be read as a hex digit of the escape.
    const DecodeCase cases[] = {
        { "plain", "plain" },
        { "\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}" },
        { std::string("\xFF\xFE" "A\0\xE9\0", 6), "A\xC3\xA9" },
        { std::string("\xFE\xFF\0A\0\xE9", 6), "A\xC3\xA9" },
        { std::string("\xFF\xFE\0\0" "A\0\0\0", 8), "A" },
        { std::string("\0\0\xFE\xFF\0\0\0A", 8), "A" },
        // A surrogate pair in UTF-16 becomes one four-byte UTF-8 sequence.
        { std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80" },
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(TextDecoding::Decode(c.bytes, Invalid::Reject), c.text);
    }
}

TEST(TextDecodingTest, MalformedTextIsRejectedOrReplaced)
{
    // D800 is a high surrogate with no low one after it.
    const std::string lone = std::string("\xFF\xFE\x00\xD8" "A\0", 6);
    EXPECT_EQ(TextDecoding::Decode(lone, Invalid::Reject), std::nullopt);
    EXPECT_EQ(TextDecoding::Decode(lone, Invalid::Replace), std::optional<std::string>("\xEF\xBF\xBD" "A"));
    EXPECT_EQ(TextDecoding::Decode("a\xFF", Invalid::Reject), std::nullopt);
    // Without a mark, Replace hands the bad byte back unchanged, so its result need not be valid
    // UTF-8.
    EXPECT_EQ(TextDecoding::Decode("a\xFF", Invalid::Replace), std::optional<std::string>("a\xFF"));
}

TEST(TextDecodingTest, Utf8Validation)
{
    for (std::string_view good : { "", "abc", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80" }) {
        EXPECT_TRUE(TextDecoding::IsValidUtf8(good)) << good;
    }
    // Stray continuation, truncated sequences, an overlong slash, a surrogate, past U+10FFFF.
    for (std::string_view bad : { "\x80", "\xC3", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80" }) {
        EXPECT_FALSE(TextDecoding::IsValidUtf8(bad)) << bad;
    }
}

} // namespace
