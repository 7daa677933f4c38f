#include <gtest/gtest.h>

#include "platform/crypto/DesCbc.h"
#include "tests/platform/crypto/HexBytes.h"

namespace {

const Bytes KEY = FromHex("0123456789abcdef");
const Bytes IV = FromHex("1234567890abcdef");

TEST(DesCbcTest, LegacyProviderIsLoaded)
{
    EXPECT_EQ(Crypto::DesUnavailableReason(), "");
}

TEST(DesCbcTest, MatchesTheStandardCbcExampleAndPadsAFullBlock)
{
    // The CBC example of FIPS 81 ("Now is the time for all "), three whole blocks, so PKCS#7 adds a
    // fourth block of eight 0x08 bytes.
    auto cipher = Crypto::DesCbcEncrypt(KEY, IV, AsBytes("Now is the time for all "));
    ASSERT_TRUE(cipher) << cipher.Error();
    EXPECT_EQ(ToHex(cipher.Value()), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f662c16a27e4fcf277");

    auto plain = Crypto::DesCbcDecrypt(KEY, IV, cipher.Value());
    ASSERT_TRUE(plain) << plain.Error();
    EXPECT_EQ(ToText(plain.Value()), "Now is the time for all ");
}

TEST(DesCbcTest, CipherLengthIsPlainLengthRoundedUpToTheNextBlock)
{
    for (size_t n : { 0u, 1u, 7u, 8u, 9u, 15u, 16u }) {
        auto cipher = Crypto::DesCbcEncrypt(KEY, IV, Bytes(n, 'x'));
        ASSERT_TRUE(cipher) << cipher.Error();
        EXPECT_EQ(cipher.Value().size(), (n / 8 + 1) * 8) << n;
        auto plain = Crypto::DesCbcDecrypt(KEY, IV, cipher.Value());
        ASSERT_TRUE(plain) << plain.Error();
        EXPECT_EQ(plain.Value(), Bytes(n, 'x'));
    }
}

TEST(DesCbcTest, RejectsBadSizesAndBadPadding)
{
    auto cipher = Crypto::DesCbcEncrypt(KEY, IV, AsBytes("{\"a\":1}"));
    ASSERT_TRUE(cipher);

    EXPECT_FALSE(Crypto::DesCbcEncrypt(FromHex("0123"), IV, AsBytes("x")));
    EXPECT_FALSE(Crypto::DesCbcEncrypt(KEY, FromHex("00"), AsBytes("x")));
    EXPECT_FALSE(Crypto::DesCbcDecrypt(KEY, IV, Bytes {}));
    Bytes truncated(cipher.Value().begin(), cipher.Value().end() - 1);
    auto shortResult = Crypto::DesCbcDecrypt(KEY, IV, truncated);
    EXPECT_FALSE(shortResult);
    EXPECT_NE(shortResult.Error().find("whole number"), std::string::npos);

    // The last block decrypts to 0x01 padding only by chance; this key was checked to give bad padding.
    auto wrong = Crypto::DesCbcDecrypt(FromHex("fedcba9876543210"), IV, cipher.Value());
    EXPECT_FALSE(wrong);
    EXPECT_NE(wrong.Error().find("padding"), std::string::npos);
}

} // namespace
