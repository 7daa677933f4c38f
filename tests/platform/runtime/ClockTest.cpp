/*
 * Checks conversion between calendar dates and 100 ns ticks, a manually set clock with a zone
 * offset, and scaled against unscaled frame time. Clock keeps its state across tests, so those
 * that change it call Clock::Reset when done, and the time scale test also resets first so that
 * its totals start from zero.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Clock.h"

TEST(ClockTicks, CalendarDatesMapToTicksSinceYearOne)
{
    struct Case {
        int y, m, d, h, min, s;
        int64_t ticks;
    };
    // Expected ticks computed independently with Python: (datetime(...) - datetime(1, 1, 1)) in 100 ns.
    const Case cases[] = {
        { 1, 1, 1, 0, 0, 0, 0 },
        { 1, 1, 2, 0, 0, 0, 864'000'000'000 },
        { 1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000 },
        { 2000, 2, 29, 12, 30, 15, 630'874'242'150'000'000 },
        { 2026, 12, 23, 0, 0, 0, 639'335'808'000'000'000 },
    };
    for (const Case& c : cases) {
        const DateTime t = DateTime::FromParts(c.y, c.m, c.d, c.h, c.min, c.s);
        EXPECT_EQ(t.Ticks(), c.ticks) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.min);
        EXPECT_EQ(t.Second(), c.s);
    }
    EXPECT_EQ(DateTime::FromUnixMilliseconds(0).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::FromParts(2026, 12, 23).DayOfWeek(), 3) << "a Wednesday";
}

TEST(ClockTicks, ManualSourceSetsDateZoneAndFollowsFrames)
{
    ManualClockSource* manual = Clock::UseManual(DateTime::FromParts(2026, 3, 1, 23, 30, 0), 60);
    EXPECT_EQ(Clock::UtcNow().Hour(), 23);
    EXPECT_EQ(Clock::Now().Day(), 2) << "an hour east of UTC it is already the next day";
    // 23:30 UTC plus 60 minutes is 00:30 on 2 March. The day's start is given in local time; in
    // UTC it would be 23:00 on 1 March.
    EXPECT_EQ(Clock::StartOfLocalDay(), DateTime::FromParts(2026, 3, 2));
    EXPECT_EQ(Clock::UtcOffsetMinutes(), 60);

    Clock::BeginFrame(1.5f);
    EXPECT_EQ(Clock::UtcNow().Second(), 1);
    // From here frames no longer move the manual time, so the ten-second frame leaves the second
    // at 1 instead of 11.
    manual->followFrames = false;
    Clock::BeginFrame(10.f);
    EXPECT_EQ(Clock::UtcNow().Second(), 1);
    Clock::Reset();
}

TEST(ClockFrames, TimeScaleScalesGameTimeOnly)
{
    Clock::Reset();
    Clock::BeginFrame(0.1f);
    Clock::SetTimeScale(0.5f);
    // The scale applies only to frames begun after it was set: game time is 0.1 + 0.1 * 0.5 =
    // 0.15, unscaled time 0.2.
    Clock::BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(Clock::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Clock::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Clock::GameTime(), 0.15, 1e-6);
    EXPECT_NEAR(Clock::UnscaledTime(), 0.2, 1e-6);
    EXPECT_EQ(Clock::FrameCount(), 2);
    Clock::Reset();
}
