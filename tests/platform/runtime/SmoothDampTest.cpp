/*
 * Steps SmoothDamp at 1/60 s and checks its path, its end and its first value. The velocity is
 * passed by reference and carries the motion from one call to the next, so each run keeps its own
 * variable, starting from zero when the motion starts at rest.
 */
#include <gtest/gtest.h>

#include "platform/runtime/SmoothDamp.h"

TEST(SmoothDamp, SettlesOnTargetWithoutOvershoot)
{
    float value = 0, velocity = 0;
    float previous = value;
    // 120 frames are 2 s, about 13 times the smoothing time of 0.15 s.
    for (int i = 0; i < 120; ++i) {
        value = SmoothDamp(value, 1.f, velocity, 0.15f, std::numeric_limits<float>::infinity(), 1.f / 60.f);
        EXPECT_GE(value, previous);
        EXPECT_LE(value, 1.f);
        previous = value;
    }
    EXPECT_NEAR(value, 1.f, 1e-3f);
}

// A page that has slid or faded in must come to rest, not creep on by ever smaller fractions of
// a pixel (each of which redraws it).
TEST(SmoothDamp, ComesToRestExactlyOnTheTarget)
{
    for (const float target : { 1.f, 0.f, 640.f, -200.f }) {
        float value = target + 300, velocity = 0;
        int steps = 0;
        // The comparison is exact on purpose, and the step limit ends the loop if the value never
        // arrives. Target 0 is the hardest case: floats get ever finer near zero, so decay alone
        // would still leave a remainder after 300 steps.
        while (value != target && steps < 600) {
            value = SmoothDamp(value, target, velocity, 0.2f, std::numeric_limits<float>::infinity(), 1.f / 60.f);
            ++steps;
        }
        EXPECT_EQ(value, target);
        EXPECT_EQ(velocity, 0.f);
        EXPECT_LT(steps, 300) << target;
        EXPECT_EQ(SmoothDamp(value, target, velocity, 0.2f, std::numeric_limits<float>::infinity(), 1.f / 60.f), target);
    }
}

TEST(SmoothDamp, FirstStepMatchesTheFormula)
{
    // T = 0.15, dt = 1/60: omega = 13.333, x = 0.2222, e = 1 / (1 + x + 0.48 x^2 + 0.235 x^3)
    const double omega = 2.0 / 0.15, x = omega / 60.0;
    // Worked through, e is 0.80096 and temp is -0.2222, so the value moves from 0 to about 0.02105
    // and the velocity becomes about 2.3732.
    const double e = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
    const double change = 0.0 - 1.0;
    const double temp = (0.0 + omega * change) / 60.0;
    const double expected = 1.0 + (change + temp) * e;
    float velocity = 0;
    EXPECT_NEAR(SmoothDamp(0.f, 1.f, velocity, 0.15f, std::numeric_limits<float>::infinity(), 1.f / 60.f), expected, 1e-5);
    EXPECT_NEAR(velocity, (0.0 - omega * temp) * e, 1e-4);
}

TEST(SmoothDamp, StoppedClockMovesNothing)
{
    float velocity = 3;
    // A zero time step must return the value unchanged even with a velocity of 3; a division by
    // the step would give NaN and fail the comparison.
    EXPECT_EQ(SmoothDamp(0.25f, 1.f, velocity, 0.15f, std::numeric_limits<float>::infinity(), 0.f), 0.25f);
}
