#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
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

} // namespace

TEST(HeapSettingsDeathTest, WorkerThreadsAllocateFromTheMainPool)
{
    if (!C_LIBRARY_ALLOCATES) {
        GTEST_SKIP() << "the sanitizer's allocator is in use";
    }
    EXPECT_EXIT(std::exit(ThreadsShareOnePool()), testing::ExitedWithCode(0), "");
}
#endif
