#include <gtest/gtest.h>

#include <set>

#include "platform/crypto/SecureRandom.h"

namespace {

TEST(SecureRandomTest, IvsAreEightBytesAndDoNotRepeat)
{
    std::set<Bytes> seen;
    for (int i = 0; i < 64; ++i) {
        auto iv = Crypto::RandomIv();
        ASSERT_TRUE(iv) << iv.Error();
        ASSERT_EQ(iv.Value().size(), 8u);
        seen.insert(iv.Value());
    }
    EXPECT_EQ(seen.size(), 64u);
}

} // namespace
