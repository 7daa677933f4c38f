/*
 * Checks Base64 encoding and decoding against fixed pairs, then decoding alone against text with
 * white space and against malformed text. Decoding returns a result that is tested as a bool
 * first, so the value is read after success and the error text after failure.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Base64.h"

namespace {

TEST(Base64Test, Rfc4648Vectors)
{
    // The explicit length 3 keeps the NUL: bytes fb ff 00 split into the sextets 62, 63, 60 and 0,
    // which are +/8A.
    const std::pair<std::string, std::string> cases[] = {
        { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" }, { "foob", "Zm9vYg==" },
        { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" }, { std::string("\xfb\xff\0", 3), "+/8A" },
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Crypto::Base64Encode(AsBytes(plain)), encoded);
        auto decoded = Crypto::Base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded << ": " << decoded.Error();
        EXPECT_EQ(ToText(decoded.Value()), plain);
    }
}

TEST(Base64Test, WhitespaceIsSkipped)
{
    auto decoded = Crypto::Base64Decode(" Zm9v\r\nYmE=\n");
    ASSERT_TRUE(decoded) << decoded.Error();
    EXPECT_EQ(ToText(decoded.Value()), "fooba");
}

TEST(Base64Test, RejectsMalformedText)
{
    // Padding is required and may only end the text: Zm9 lacks it and Zg==Zg== goes on after it.
    for (std::string_view bad : { "Zm9", "Zm9vY", "Zg=", "Z===", "=Zm9", "Zg==Zg==", "Zm=v", "Zm9v!", "Zm9v-_==",
             "Zg==x" }) {
        auto decoded = Crypto::Base64Decode(bad);
        EXPECT_FALSE(decoded) << bad;
        EXPECT_FALSE(decoded.Error().empty()) << bad;
    }
}

} // namespace
