#include "platform/runtime/FrameTimeHistogram.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr int64_t HALF = FrameTimeHistogram::LINEAR_TICKS / 2;
constexpr int LINEAR_BITS = std::bit_width(static_cast<uint64_t>(FrameTimeHistogram::LINEAR_TICKS)) - 1;

// The first tick of a bucket and how many ticks it holds.
struct Range {
    int64_t first { 0 };
    int64_t width { 1 };
};

Range RangeOf(std::size_t bucket)
{
    const auto index = static_cast<int64_t>(bucket);
    if (index <= FrameTimeHistogram::LINEAR_TICKS) {
        return { index, 1 };
    }
    const int64_t k = index - FrameTimeHistogram::LINEAR_TICKS - 1;
    const int64_t doubling = k / HALF + 1;
    return { ((HALF + k % HALF) << doubling) + 1, int64_t(1) << doubling };
}

} // namespace

int64_t FrameTimeHistogram::ToTicks(double ms)
{
    if (!(ms > 0)) { // negative and NaN times count as zero
        return 0;
    }
    return static_cast<int64_t>(std::llround(std::min(ms, MAX_MS) * TICKS_PER_MS));
}

std::size_t FrameTimeHistogram::BucketOf(int64_t ticks)
{
    if (ticks <= LINEAR_TICKS) {
        return static_cast<std::size_t>(ticks);
    }
    // Buckets above the exact range end on a multiple of their width (16.000 ms closes one), so that
    // "above a round number of milliseconds" is a bucket edge. The doubling is how far the top bit
    // lies above the exact range's.
    const int64_t below = ticks - 1;
    const int doubling = std::bit_width(static_cast<uint64_t>(below)) - LINEAR_BITS;
    const int64_t step = (below >> doubling) - HALF;
    return static_cast<std::size_t>(LINEAR_TICKS + 1 + (doubling - 1) * HALF + step);
}

double FrameTimeHistogram::MiddleMs(std::size_t bucket)
{
    const Range range = RangeOf(bucket);
    return (static_cast<double>(range.first) + static_cast<double>(range.width - 1) / 2) / TICKS_PER_MS;
}

void FrameTimeHistogram::Record(double ms)
{
    if (std::isnan(ms)) {
        ms = 0;
    }
    ++m_counts[BucketOf(ToTicks(ms))];
    m_min = m_count == 0 ? ms : std::min(m_min, ms);
    m_max = m_count == 0 ? ms : std::max(m_max, ms);
    ++m_count;
}

double FrameTimeHistogram::Percentile(double p) const
{
    if (m_count == 0) {
        return 0;
    }
    if (p <= 0) {
        return m_min;
    }
    if (p >= 1) {
        return m_max;
    }
    const auto rank = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(p * static_cast<double>(m_count))));
    int64_t seen = 0;
    for (std::size_t bucket = 0; bucket < BUCKETS; ++bucket) {
        seen += m_counts[bucket];
        if (seen >= rank) {
            return std::clamp(MiddleMs(bucket), m_min, m_max);
        }
    }
    return m_max;
}

int64_t FrameTimeHistogram::CountAbove(double ms) const
{
    const int64_t threshold = ToTicks(ms);
    int64_t above = 0;
    for (std::size_t bucket = BUCKETS; bucket-- > 0;) {
        const Range range = RangeOf(bucket);
        if (range.first + range.width - 1 <= threshold) {
            break;
        }
        // A bucket that straddles the threshold counts when its middle is above it.
        if (range.first > threshold || MiddleMs(bucket) > ms) {
            above += m_counts[bucket];
        }
    }
    return above;
}

void FrameTimeHistogram::Clear() { *this = FrameTimeHistogram(); }
