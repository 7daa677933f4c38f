/*
 * Checks small pure helpers against fixed values: easing and stepping maths, the tile number rules
 * and the ordering of merge chains. Most tests walk a table of cases, so a new rule usually means
 * a new row. The tests call static functions and share no state, so their order does not matter.
 * The ordering test uses a small stamped record and compares ids afterwards, which makes the
 * treatment of equal stamps visible.
 */
#include <gtest/gtest.h>

#include "core/ChainOrder.h"
#include "core/Math.h"
#include "core/TileNumber.h"

TEST(MathTest, SmoothStep)
{
    struct Case {
        float t, expected;
    };
    // The 0.25 row fixes the curve as 6t^5 - 15t^4 + 10t^3: 0.005859375 - 0.05859375 + 0.15625 =
    // 0.103515625. The cubic 3t^2 - 2t^3 would give 0.15625 there, yet agrees with it at 0, 0.5
    // and 1. The rows -1 and 2 pin the clamping.
    for (const Case c : { Case { -1, 0 }, Case { 0, 0 }, Case { 0.5f, 0.5f }, Case { 1, 1 }, Case { 2, 1 }, Case { 0.25f, 0.103515625f } }) {
        EXPECT_NEAR(Math::SmoothStep(c.t), c.expected, 1e-6) << c.t;
    }
}

TEST(MathTest, ScaleHandler2)
{
    EXPECT_NEAR(Math::ScaleHandler2(true, 0, 0.35f), 0.7525f, 1e-4);
    EXPECT_EQ(Math::ScaleHandler2(true, 0.4f, 0.35f), 1.f);
    // Just past a third of the time the scale must be exactly 1, so the swing leaves no remainder;
    // a negative time gives exactly 0. The two directions mirror each other around 1 at the start:
    // 0.7525 + 1.2475 = 2.
    EXPECT_EQ(Math::ScaleHandler2(true, 1.f / 3.f + 1e-4f, 0.5f), 1.f);
    EXPECT_EQ(Math::ScaleHandler2(true, -0.1f, 0.35f), 0.f);
    EXPECT_NEAR(Math::ScaleHandler2(false, 0, 0.35f), 1.2475f, 1e-4);
    // It swings across 1 on the way.
    bool above = false, below = false;
    for (float t = 0; t < 0.34f; t += 0.01f) {
        const float s = Math::ScaleHandler2(true, t, 0.35f);
        above |= s > 1.01f;
        below |= s < 0.99f;
    }
    EXPECT_TRUE(above && below);
}

TEST(MathTest, StepToDesiredValue)
{
    // The result is the signed step to add, not the new position: from 10 towards 0 it is -3. When
    // less than a full step remains, the step is the remaining distance, so the target is not
    // overshot.
    EXPECT_EQ(Math::StepToDesiredValue(0, 10, 3), 3);
    EXPECT_EQ(Math::StepToDesiredValue(10, 0, 3), -3);
    EXPECT_EQ(Math::StepToDesiredValue(0, 2, 3), 2);
}

TEST(TileNumberTest, CanMerge)
{
    struct Case {
        int self, other;
        bool expected;
    };
    // The rule is not symmetric: 8 accepts -10, but -10 does not accept 8. Equal numbers merge
    // when they are positive; two zeros, two -1 or two -10 do not.
    const Case cases[] = {
        { 8, 8, true }, { 8, 16, false }, { 8, -10, true }, { -10, 8, false }, { 8, 0, false }, { 8, -1, false },
        { 0, 0, false }, { -1, -1, false }, { -10, -10, false }, { 2, 4, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileNumber::CanMerge(c.self, c.other), c.expected) << c.self << " with " << c.other;
    }
}

TEST(TileNumberTest, NextPowerOfTwoAndLogIndex)
{
    // The second argument is how often the number doubles: 4 doubled twice is 16, and 2048 doubled
    // three times is 16384.
    EXPECT_EQ(TileNumber::NextPowerOfTwo(4, 2), 16);
    EXPECT_EQ(TileNumber::NextPowerOfTwo(2, 1), 4);
    EXPECT_EQ(TileNumber::NextPowerOfTwo(2048, 3), 16384);
    EXPECT_EQ(TileNumber::NextPowerOfTwo(8, 0), 8);
    // A negative number has no logarithm, so -10 gets fixed slots after the powers of two, and the
    // flag chooses between them.
    EXPECT_EQ(TileNumber::LogIndex(-10, false), 14);
    EXPECT_EQ(TileNumber::LogIndex(-10, true), 15);
    EXPECT_EQ(TileNumber::LogIndex(8, true), 3);
    EXPECT_EQ(TileNumber::LogIndex(1024, false), 10);
    // A restored number that is not a power of two rounds half to even.
    EXPECT_EQ(TileNumber::LogIndex(3, false), 2);
}

TEST(TileNumberTest, StyleIndex)
{
    struct Case {
        int n;
        bool cash;
        int expected;
    };
    // A power 2^k uses style k - 1, so 4096 = 2^12 gives 11. From 8192 upwards the style stays at
    // 12, because 13 and 14 belong to -10.
    const Case cases[] = {
        { 2, false, 0 }, { 4, false, 1 }, { 4096, false, 11 }, { 8192, false, 12 }, { 16384, false, 12 },
        { 32768, true, 12 }, { -10, false, 13 }, { -10, true, 14 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileNumber::StyleIndex(c.n, c.cash), c.expected) << c.n;
    }
}

namespace {

struct Stamped {
    int id;
    long tick;
};

std::vector<int> Ids(const std::vector<Stamped>& v)
{
    std::vector<int> ids;
    for (const Stamped& s : v) {
        ids.push_back(s.id);
    }
    return ids;
}

} // namespace

TEST(ChainOrderTest, NewestFirstWithTheExactProcedure)
{
    auto newer = [](const Stamped& a, const Stamped& b) { return a.tick > b.tick; };
    struct Case {
        std::vector<Stamped> in;
        std::vector<int> expected;
    };
    // Worked three-item row, stamps 1, 5, 5 for ids 1, 2, 3: (0,1) swaps to 2, 1, 3; (0,2)
    // compares equal stamps and leaves them; (1,2) swaps to 2, 3, 1.
    const Case cases[] = {
        { { { 1, 5 }, { 2, 9 } }, { 2, 1 } },
        { { { 1, 9 }, { 2, 5 } }, { 1, 2 } },
        { { { 1, 5 }, { 2, 5 } }, { 1, 2 } },
        // Three items: (0,1), (0,2), (1,2) compare-and-swap; not stable for equal stamps.
        { { { 1, 1 }, { 2, 2 }, { 3, 3 } }, { 3, 2, 1 } },
        { { { 1, 1 }, { 2, 5 }, { 3, 5 } }, { 2, 3, 1 } },
        { { { 1, 5 }, { 2, 1 }, { 3, 5 } }, { 1, 3, 2 } },
        { { { 1, 0 }, { 2, 7 }, { 3, 0 } }, { 2, 1, 3 } },
        // Four or more: stable insertion sort.
        { { { 1, 0 }, { 2, 7 }, { 3, 0 }, { 4, 7 } }, { 2, 4, 1, 3 } },
        { { { 1, 3 }, { 2, 3 }, { 3, 3 }, { 4, 3 }, { 5, 3 } }, { 1, 2, 3, 4, 5 } },
        { { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 7, 7 } }, { 7, 6, 5, 4, 3, 2, 1 } },
    };
    for (const Case& c : cases) {
        std::vector<Stamped> v = c.in;
        ChainOrder::Sort(v, newer);
        EXPECT_EQ(Ids(v), c.expected);
    }
}
