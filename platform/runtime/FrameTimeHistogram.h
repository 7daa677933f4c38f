#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

// Frame times in milliseconds, kept in a fixed number of buckets however long the game runs, with the
// precision the run report shows. A time is first rounded to the report's resolution, one tick of
// 0.001 ms; ticks up to LINEAR_TICKS each have a bucket of their own (exact), and every doubling above
// that is split into LINEAR_TICKS / 2 equal buckets, so a bucket is never wider than 1/1024 of its
// values (about 0.1 %) and the middle is within 0.05 % of any of them. Times beyond MAX_MS count in the top bucket. The smallest and largest times
// are kept exactly, so the 0th and 100th percentiles are exact.
class FrameTimeHistogram {
public:
    static constexpr double TICKS_PER_MS = 1000;
    static constexpr int64_t LINEAR_TICKS = 2048;
    // Doublings above the exact range; 20 reach 2^31 ticks, over half an hour for one frame.
    static constexpr int DOUBLINGS = 20;
    static constexpr std::size_t BUCKETS = LINEAR_TICKS + 1 + DOUBLINGS * (LINEAR_TICKS / 2);
    static constexpr double MAX_MS = double((int64_t(1) << 31) - 1) / TICKS_PER_MS;

    void Record(double ms);
    // The nearest-rank percentile (p in 0..1: the smallest time that at least p of the frames do not
    // exceed), as the middle of its bucket; 0 when nothing was recorded.
    double Percentile(double p) const;
    int64_t Count() const { return m_count; }
    // Frames whose time, at the report's resolution, is above ms. Exact up to LINEAR_TICKS ticks and
    // at bucket edges (multiples of 0.002 ms up to 4.096 ms, of 0.004 ms up to 8.192, of 0.008 ms up
    // to 16.384 and so on, so 16 ms is exact); elsewhere the bucket holding ms counts by its middle.
    int64_t CountAbove(double ms) const;
    void Clear();

private:
    static int64_t ToTicks(double ms);
    static std::size_t BucketOf(int64_t ticks);
    // The bucket's middle tick, in milliseconds.
    static double MiddleMs(std::size_t bucket);

    // Zeroed memory from calloc, value-initialised by leaving it so. The buckets are a block the
    // allocator maps fresh, and a run's frame times fill a few hundred neighbouring buckets: the
    // pages of the rest are never touched, so they are never loaded.
    template <typename T>
    struct ZeroedAllocator {
        using value_type = T;
        ZeroedAllocator() = default;
        template <typename U>
        ZeroedAllocator(const ZeroedAllocator<U>&) noexcept { }
        T* allocate(std::size_t n)
        {
            if (void* p = std::calloc(n, sizeof(T))) {
                return static_cast<T*>(p);
            }
            throw std::bad_alloc();
        }
        void deallocate(T* p, std::size_t) noexcept { std::free(p); }
        template <typename U>
        void construct(U*) noexcept { }
        template <typename U, typename... Args>
        void construct(U* p, Args&&... args) { ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...); }
        template <typename U>
        bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
    };

    // Allocated once at its full size (on the heap: an Application often lives on a test's stack).
    // 32 bits a bucket hold over two years of frames at 60 a second in one bucket.
    std::vector<uint32_t, ZeroedAllocator<uint32_t>> m_counts = std::vector<uint32_t, ZeroedAllocator<uint32_t>>(BUCKETS);
    int64_t m_count { 0 };
    double m_min { 0 };
    double m_max { 0 };
};
