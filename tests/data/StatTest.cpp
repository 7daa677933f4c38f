/*
 * Exercises a bounded stat value and a weighted random picker. A picker is filled with AddResult,
 * and TestStat then draws an entry using weights that are fixed, blended over the draws since the
 * last pick, or blended over time, depending on the type set. The draw tests seed the shared
 * Random first so that a run repeats exactly, and the time test swaps the shared clock, which it
 * has to give up again at the end.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data/EntityStat.h"
#include "data/StatFunc.h"

namespace {

TEST(EntityStatTest, BoundsAndArithmetic)
{
    EntityStat stat(0, 10, 4);
    // 4 + 8 would be 12, so the maximum holds it at 10; 10 - 25 below stops at the minimum of 0 in
    // the same way.
    stat.Add(8);
    EXPECT_EQ(stat.m_fCurrValue, 10);
    EXPECT_TRUE(stat.IsReachMax());
    stat.Minus(25);
    EXPECT_EQ(stat.m_fCurrValue, 0);
    EXPECT_TRUE(stat.IsReachMin());
    // Reset takes a fraction, not a value: 0.35 of a range from 0 to 10 is 3.5.
    stat.Reset(0.35f);
    EXPECT_FLOAT_EQ(stat.m_fCurrValue, 3.5f);
    EXPECT_FALSE(stat.IsReachMax());
    stat.Reset(2); // not clamped
    EXPECT_EQ(stat.m_fCurrValue, 20);

    EntityStat sum = EntityStat(1, 2, 3) + EntityStat(10, 20, 30);
    EXPECT_EQ(sum.m_fMinValue, 11);
    EXPECT_EQ(sum.m_fMaxValue, 22);
    EXPECT_EQ(sum.m_fCurrValue, 33);

    // Flooring goes towards minus infinity, so -1.5 becomes -2 where truncation would give -1.
    EntityStat f(-1.5f, 2.7f, 0.2f);
    f.FloorValue();
    EXPECT_EQ(f.m_fMinValue, -2);
    EXPECT_EQ(f.m_fMaxValue, 2);
    EXPECT_EQ(f.m_fCurrValue, 0);

    EntityStat fresh;
    EXPECT_EQ(fresh.m_fMaxValue, 0);
    fresh.Init(1, 2, 3);
    EXPECT_EQ(fresh.m_fCurrValue, 3);
}

TEST(EntityStatTest, ReachMinNeedsTheValueAtOrBelowZero)
{
    // Sitting on the minimum is not enough here, because 5 is still above zero.
    EXPECT_FALSE(EntityStat(5, 10, 5).IsReachMin());
    EXPECT_TRUE(EntityStat(-5, 10, -5).IsReachMin());
    EXPECT_FALSE(EntityStat(-5, 10, -4).IsReachMin());
}

TEST(EntityStatTest, RandomValueStaysInRange)
{
    Random::Seed(7);
    EntityStat stat(2, 5, 0);
    for (int i = 0; i < 1000; ++i) {
        float v = stat.RandomValue();
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
    }
}

StatResult<char> Entry(char value, float weight, float weightEnd = 1)
{
    StatResult<char> r;
    // The zeros leave no window to wait for, so under STAT_TEST the end weight applies from the
    // first draw.
    r.Set(value, weight, weightEnd, 0, 0, 0, 0);
    return r;
}

TEST(StatFuncTest, NormalWeightsSetTheOdds)
{
    Random::Seed(42);
    StatFunc<char> func;
    func.AddResult(Entry('a', 1));
    func.AddResult(Entry('b', 3));
    int a = 0;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        a += func.TestStat()->m_value == 'a';
    }
    // 'a' holds 1 of a total weight of 4. The standard deviation over 40000 draws is about 0.0022,
    // so the tolerance spans more than four of them.
    EXPECT_NEAR(static_cast<double>(a) / draws, 0.25, 0.01);
}

TEST(StatFuncTest, InvalidEntriesAreChosenOnlyAsTheLastResort)
{
    Random::Seed(1);
    StatFunc<char> func;
    auto invalid = Entry('x', 100);
    invalid.m_bInvalidResult = true;
    func.AddResult(invalid);
    func.AddResult(Entry('a', 1));
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(func.TestStat()->m_value, 'a');
    }
    // Nothing else qualifies: the last entry is taken, even though it is invalid.
    StatFunc<char> onlyInvalid;
    // The end weight must be 0 too: the default of 1 would let this entry qualify once the type is
    // STAT_TEST.
    onlyInvalid.AddResult(Entry('a', 0, 0));
    onlyInvalid.AddResult(invalid);
    EXPECT_EQ(onlyInvalid.TestStat()->m_value, 'x');
    onlyInvalid.SetType(STAT_TYPE::STAT_TEST);
    EXPECT_EQ(onlyInvalid.TestStat()->m_value, 'x');

    StatFunc<char> empty;
    EXPECT_EQ(empty.TestStat(), nullptr);
    EXPECT_EQ(empty.GetResult(0), nullptr);
}

TEST(StatFuncTest, TestWindowRaisesTheWeightWithDrawsSinceLastChosen)
{
    Random::Seed(3);
    StatFunc<char> func;
    func.SetType(STAT_TYPE::STAT_TEST);
    StatResult<char> rising;
    rising.Set('r', 0, 1, 0, 0, 2, 4);
    func.AddResult(rising);
    func.AddResult(Entry('s', 1));
    // The always-available entry keeps its weight 1 (its window is already over).
    int chosenRising = 0;
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<float> weights;
        while (true) {
            // Read before the draw, so weights[n] is the weight in force n draws after the last
            // pick. With the window 2 to 4, n = 3 gives (3 - 2) / (4 - 2) = 0.5. Choosing 'r'
            // restarts the count, which is why each trial begins at 0 again.
            weights.push_back(func.GetEffectiveWeight(0, Clock::Now().Ticks()));
            if (func.TestStat()->m_value == 'r') {
                break;
            }
        }
        ++chosenRising;
        ASSERT_GE(weights.size(), 4u) << "chosen within the first three draws";
        EXPECT_EQ(weights[0], 0);
        EXPECT_EQ(weights[1], 0);
        EXPECT_EQ(weights[2], 0);
        EXPECT_FLOAT_EQ(weights[3], 0.5f);
        for (size_t i = 4; i < weights.size(); ++i) {
            EXPECT_EQ(weights[i], 1);
        }
    }
    EXPECT_EQ(chosenRising, 200);
}

TEST(StatFuncTest, TimeWindowBlendsWithTheClock)
{
    ManualClockSource* clock = Clock::UseManual(DateTime::FromParts(2026, 1, 1));
    StatFunc<char> func;
    func.SetType(STAT_TYPE::STAT_TIME);
    StatResult<char> r;
    r.Set('t', 0, 1, 10, 30, 0, 0); // from 1 s to 3 s after the stamp
    func.AddResult(r);
    auto weightAfter = [&](double seconds) {
        // Moves the queried moment and not the clock, so the stamp stays the reference point for
        // each call.
        return func.GetEffectiveWeight(0, Clock::Now().AddSeconds(seconds).Ticks());
    };
    EXPECT_EQ(weightAfter(0.5), 0);
    EXPECT_FLOAT_EQ(weightAfter(2), 0.5f);
    EXPECT_EQ(weightAfter(3), 1);
    // A stamp in the future keeps the start weight.
    EXPECT_EQ(weightAfter(-5), 0);
    func.SetTimeInterpolationFunction(STAT_FUNC::FUNC_SMOOTH);
    // 1.5 s is a quarter of the way through the window, and 3t^2 - 2t^3 at t = 0.25 is 0.15625.
    EXPECT_FLOAT_EQ(weightAfter(1.5), 3 * 0.0625f - 2 * 0.015625f);
    clock->Advance(10);
    EXPECT_EQ(func.TestStat()->m_value, 't');
    // The draw stamps the chosen entry with the advanced time and zeroes its draw count, so its
    // window starts over.
    EXPECT_EQ(func.m_ts[0], Clock::Now().Ticks());
    EXPECT_EQ(func.m_sc[0], 0);
    Clock::SetSource(nullptr);
}

TEST(StatFuncTest, InterpolationFunctions)
{
    using F = StatFunc<int>;
    EXPECT_FLOAT_EQ(F::Interpolate(STAT_FUNC::FUNC_LINEAR, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(F::Interpolate(STAT_FUNC::FUNC_SMOOTH, 0.5f), 0.5f);
    // The input is clamped to 1 first; the bare polynomial would give 12 - 16 = -4.
    EXPECT_FLOAT_EQ(F::Interpolate(STAT_FUNC::FUNC_SMOOTH, 2.f), 1.f);
    EXPECT_NEAR(F::Interpolate(STAT_FUNC::FUNC_INV_COS, 1.f), 1.f, 1e-6);
    EXPECT_NEAR(F::Interpolate(STAT_FUNC::FUNC_SIN, 1.f / 3), 0.5f, 1e-6);
}

} // namespace
