/*
 * Checks that callbacks queued from several threads run on the main thread during a frame, in the
 * order each thread queued them, and that one queued by a running callback waits for the next
 * frame.
 */
#include "tests/platform/runtime/RuntimeFixture.h"

#include <atomic>
#include <thread>

#include "platform/runtime/MainThreadDispatcher.h"

class Dispatcher : public RuntimeFixture { };

TEST_F(Dispatcher, WorkFromOtherThreadsRunsOnTheFrameLoopInOrderPerThread)
{
    constexpr int THREADS = 4;
    constexpr int PER_THREAD = 500;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Starting at -1 lets each producer's first item, 0, pass the "one more than the last" check.
    std::vector<int> lastSeen(THREADS, -1);
    std::atomic<bool> wrongThread { false };
    bool outOfOrder = false;
    int ran = 0;

    std::vector<std::thread> producers;
    for (int t = 0; t < THREADS; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < PER_THREAD; ++i) {
                // t and i are copied because the callback may run after the producer's loop has
                // moved on.
                MainThreadDispatcher::Enqueue([&, t, i] {
                    wrongThread = wrongThread || std::this_thread::get_id() != mainThread;
                    outOfOrder = outOfOrder || i != lastSeen[static_cast<size_t>(t)] + 1;
                    lastSeen[static_cast<size_t>(t)] = i;
                    ++ran;
                });
            }
        });
    }
    // Frames run while the producers are still queueing.
    while (ran < THREADS * PER_THREAD) {
        Frames(1);
    }
    for (auto& p : producers) {
        p.join();
    }
    // The loop above stops at 2000 callbacks, so this extra frame would expose any that run twice.
    Frames(1);
    EXPECT_EQ(ran, THREADS * PER_THREAD);
    EXPECT_FALSE(wrongThread);
    EXPECT_FALSE(outOfOrder);
}

TEST_F(Dispatcher, WorkQueuedWhileRunningWaitsForNextFrame)
{
    int second = 0;
    MainThreadDispatcher::Enqueue([&] { MainThreadDispatcher::Enqueue([&] { ++second; }); });
    Frames(1);
    EXPECT_EQ(second, 0);
    Frames(1);
    EXPECT_EQ(second, 1);
}
