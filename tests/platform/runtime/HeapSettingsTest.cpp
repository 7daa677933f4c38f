#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>
#endif

#include "platform/runtime/HeapSettings.h"

#if defined(__GLIBC__)
namespace {

// Held through a volatile pointer, so the compiler cannot drop a malloc and free pair.
void* volatile g_block = nullptr;

// Runs in a child process: the settings are the whole process's.
int ThreadsShareOnePool()
{
    HeapSettings::Apply();
    std::thread worker([] {
        g_block = std::malloc(1000);
        std::free(g_block);
    });
    worker.join();
    char* text = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    malloc_info(0, out);
    std::fclose(out);
    int pools = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) {
        ++pools;
    }
    std::free(text);
    return pools == 1 ? 0 : 1;
}

// A sanitizer brings an allocator of its own, which these settings do not reach.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool C_LIBRARY_ALLOCATES = false;
#else
constexpr bool C_LIBRARY_ALLOCATES = true;
#endif

// Resident pages of the process.
long ResidentPages()
{
    long size = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) {
        return -1;
    }
    const bool read = std::fscanf(statm, "%ld %ld", &size, &resident) == 2;
    std::fclose(statm);
    return read ? resident : -1;
}

// Runs in a child process, whose pool holds nothing of other tests: the room of freed blocks
// lying between blocks still in use goes back to the system.
int FreedRoomBetweenBlocksGoesBack()
{
    HeapSettings::Apply();
    constexpr size_t BLOCK = 60 * 1024; // pool blocks, under the size that gets pages of its own
    constexpr int COUNT = 64;
    std::vector<void*> freed, kept;
    freed.reserve(COUNT);
    kept.reserve(COUNT);
    for (int i = 0; i < COUNT; ++i) {
        freed.push_back(std::malloc(BLOCK));
        kept.push_back(std::malloc(64)); // keeps the freed blocks apart, and off the pool's top
        if (!freed.back() || !kept.back()) {
            return 2;
        }
        std::memset(freed.back(), 1, BLOCK);
    }
    for (void* block : freed) {
        std::free(block);
    }
    const long before = ResidentPages();
    HeapSettings::ReleaseFreePages();
    const long after = ResidentPages();
    for (void* block : kept) {
        std::free(block);
    }
    const long page = sysconf(_SC_PAGESIZE);
    // Most of the 3.75 MB freed: each block's pages but its first and last.
    return before > 0 && after > 0 && (before - after) * page >= long(COUNT * BLOCK / 2) ? 0 : 1;
}

} // namespace

TEST(HeapSettingsDeathTest, FreedRoomBetweenBlocksGoesBackToTheSystem)
{
    if (!C_LIBRARY_ALLOCATES) {
        GTEST_SKIP() << "the sanitizer's allocator is in use";
    }
    EXPECT_EXIT(std::exit(FreedRoomBetweenBlocksGoesBack()), testing::ExitedWithCode(0), "");
}

TEST(HeapSettingsDeathTest, WorkerThreadsAllocateFromTheMainPool)
{
    if (!C_LIBRARY_ALLOCATES) {
        GTEST_SKIP() << "the sanitizer's allocator is in use";
    }
    EXPECT_EXIT(std::exit(ThreadsShareOnePool()), testing::ExitedWithCode(0), "");
}
#endif
