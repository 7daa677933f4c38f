/*
 * Derives keys from passwords and salts and compares them in hex with published results, then
 * checks which arguments are refused and that empty inputs are not.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Pbkdf2.h"
#include "tests/platform/crypto/HexBytes.h"

namespace {

struct Pbkdf2Case {
    std::string password;
    std::string salt;
    int iterations;
    size_t length;
    std::string hex;
};

TEST(Pbkdf2Test, Rfc6070Vectors)
{
    // SHA-1 gives 20 bytes a block, so the 25-byte key needs a second block cut to 5 bytes. The
    // last case has a NUL in both password and salt, kept by the explicit lengths 9 and 5.
    const Pbkdf2Case cases[] = {
        { "password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6" },
        { "password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066" },
        { "password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633" },
        { "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
            "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038" },
        { std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3" },
    };
    for (const Pbkdf2Case& c : cases) {
        auto key = Crypto::Pbkdf2HmacSha1(c.password, AsBytes(c.salt), c.iterations, c.length);
        ASSERT_TRUE(key) << key.Error();
        EXPECT_EQ(ToHex(key.Value()), c.hex) << c.password << " " << c.iterations;
    }
}

TEST(Pbkdf2Test, RejectsZeroIterationsAndZeroLength)
{
    EXPECT_FALSE(Crypto::Pbkdf2HmacSha1("p", AsBytes("salt"), 0, 8));
    EXPECT_FALSE(Crypto::Pbkdf2HmacSha1("p", AsBytes("salt"), 5, 0));
}

TEST(Pbkdf2Test, EmptyPasswordAndSaltAreAllowed)
{
    // Empty input is no error, unlike zero iterations or a zero length.
    auto key = Crypto::Pbkdf2HmacSha1("", {}, 5, 8);
    ASSERT_TRUE(key) << key.Error();
    EXPECT_EQ(key.Value().size(), 8u);
}

} // namespace
