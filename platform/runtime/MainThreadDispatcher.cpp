/*
 * Swaps the queue out under the lock and runs the work outside it, so a job can call Enqueue
 * without deadlock and its new work lands in the list for the next call.
 */
#include "platform/runtime/MainThreadDispatcher.h"

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::vector<std::function<void()>> g_running;
} // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> work)
{
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(work));
}

int MainThreadDispatcher::RunPending()
{
    {
        std::lock_guard lock(g_mutex);
        g_running.swap(g_queue);
    }
    const int count = static_cast<int>(g_running.size());
    for (auto& work : g_running) {
        work();
    }
    g_running.clear();
    return count;
}

int MainThreadDispatcher::PendingCount()
{
    std::lock_guard lock(g_mutex);
    return static_cast<int>(g_queue.size());
}
