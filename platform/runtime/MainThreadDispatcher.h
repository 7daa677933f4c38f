#pragma once
#include <functional>
#include <mutex>
#include <vector>

// Work that other threads hand to the main thread; the frame loop runs it once per frame, in order.
class MainThreadDispatcher {
public:
    static void Enqueue(std::function<void()> work);
    // Runs what was queued before this call; work queued while running waits for the next frame.
    static int RunPending();
    static int PendingCount();
};
