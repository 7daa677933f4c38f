#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime/FrameTimeHistogram.h"

namespace {

// The percentile the report used to compute from every frame kept: nearest rank over the sorted times.
double ExactPercentile(std::vector<double> samples, double p)
{
    std::sort(samples.begin(), samples.end());
    const size_t index = std::min(samples.size() - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(samples.size()))) - (p > 0 ? 1 : 0));
    return samples[index];
}

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

struct Distribution {
    const char* name;
    int count;
    std::function<double(std::mt19937&)> draw;
};

TEST(FrameTimeHistogram, PercentilesMatchTheExactOnesAtTheReportsPrecision)
{
    const Distribution cases[] = {
        { "sub-millisecond updates", 5000, [](std::mt19937& r) { return std::uniform_real_distribution<double>(0.05, 0.9)(r); } },
        { "draws around 2 ms", 20000, [](std::mt19937& r) { return std::normal_distribution<double>(2.0, 0.4)(r); } },
        { "long tail", 20000, [](std::mt19937& r) { return std::exponential_distribution<double>(0.5)(r); } },
        { "hitches at 40 ms", 3000, [](std::mt19937& r) { return r() % 50 == 0 ? 40.0 + (r() % 1000) / 100.0 : 0.3 + (r() % 100) / 1000.0; } },
        { "one slow frame", 1, [](std::mt19937&) { return 123.4567; } },
        { "all equal", 1000, [](std::mt19937&) { return 16.667; } },
        { "spread over decades", 20000, [](std::mt19937& r) { return std::pow(10.0, std::uniform_real_distribution<double>(-3, 3.5)(r)); } },
    };
    const double percentiles[] = { 0, 0.001, 0.25, 0.5, 0.9, 0.99, 0.999, 1 };
    for (const Distribution& c : cases) {
        std::mt19937 random(42);
        FrameTimeHistogram histogram;
        std::vector<double> samples;
        for (int i = 0; i < c.count; ++i) {
            const double ms = std::max(0.0, c.draw(random));
            samples.push_back(ms);
            histogram.Record(ms);
        }
        EXPECT_EQ(histogram.Count(), c.count) << c.name;
        for (double p : percentiles) {
            const double exact = ExactPercentile(samples, p);
            const double kept = histogram.Percentile(p);
            if (exact <= FrameTimeHistogram::LINEAR_TICKS / FrameTimeHistogram::TICKS_PER_MS) {
                // One bucket per 0.001 ms: what the report prints is exactly what it printed before.
                EXPECT_EQ(Round3(kept), Round3(exact)) << c.name << " p" << p;
            } else {
                EXPECT_NEAR(kept, exact, exact / 1024 + 0.0005) << c.name << " p" << p;
            }
        }
    }
}

TEST(FrameTimeHistogram, CountAboveSixteenMillisecondsIsExact)
{
    FrameTimeHistogram histogram;
    for (double ms : { 1.0, 15.9, 15.999, 16.0, 16.0004, 16.001, 16.5, 33.3, 250.0 }) {
        histogram.Record(ms);
    }
    // 16.0004 ms is 16.000 at the report's resolution, so it is not above 16.
    EXPECT_EQ(histogram.CountAbove(16), 4);
    EXPECT_EQ(histogram.CountAbove(0), 9);
    EXPECT_EQ(histogram.CountAbove(1000), 0);
    EXPECT_EQ(histogram.CountAbove(0.5), 9);
}

TEST(FrameTimeHistogram, EmptyOddAndHugeTimes)
{
    FrameTimeHistogram histogram;
    EXPECT_EQ(histogram.Count(), 0);
    EXPECT_EQ(histogram.Percentile(0.5), 0);
    EXPECT_EQ(histogram.CountAbove(16), 0);

    // Negative and NaN times (a clock stepping back) count as zero; a time past the top is kept as the
    // maximum exactly and counts in the top bucket.
    histogram.Record(-3);
    histogram.Record(std::numeric_limits<double>::quiet_NaN());
    histogram.Record(1e12);
    EXPECT_EQ(histogram.Count(), 3);
    EXPECT_EQ(histogram.Percentile(0.5), 0);
    EXPECT_EQ(histogram.Percentile(1), 1e12);
    EXPECT_EQ(histogram.CountAbove(1e6), 1);

    histogram.Clear();
    EXPECT_EQ(histogram.Count(), 0);
    EXPECT_EQ(histogram.Percentile(0.99), 0);
}

TEST(FrameTimeHistogram, EveryBucketEdgeRoundTrips)
{
    // Each bucket's middle falls back into the same bucket, and buckets tile the ticks without gaps:
    // walking the ticks across every doubling, the percentile of one recorded tick lies within its bucket.
    for (int64_t ticks = 1; ticks < (int64_t(1) << 30); ticks = ticks * 3 / 2 + 1) {
        FrameTimeHistogram histogram;
        const double ms = static_cast<double>(ticks) / FrameTimeHistogram::TICKS_PER_MS;
        histogram.Record(ms);
        histogram.Record(ms * 4);
        histogram.Record(0);
        EXPECT_NEAR(histogram.Percentile(0.5), ms, ms / 1024 + 0.0005) << ticks;
        EXPECT_EQ(histogram.CountAbove(ms * 2), 1) << ticks;
    }
}

} // namespace
