#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "platform/crypto/SecureRandom.h"

namespace {

TEST(SecureRandomTest, IvsAreEightBytesAndDoNotRepeat)
{
    // Each IV is kept as the 64-bit number its eight bytes make, so repeats compare as integers.
    std::set<uint64_t> seen;
    for (int i = 0; i < 64; ++i) {
        auto iv = Crypto::RandomIv();
        ASSERT_TRUE(iv) << iv.Error();
        ASSERT_EQ(iv.Value().size(), sizeof(uint64_t));
        uint64_t number = 0;
        std::memcpy(&number, iv.Value().data(), sizeof number);
        seen.insert(number);
    }
    EXPECT_EQ(seen.size(), 64u);
}

} // namespace
