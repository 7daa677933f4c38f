#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The background thread of an outside SDK: jobs run one after another, in the order given, away
// from the main thread. Callbacks that an SDK makes from here reach the game on this thread, as a
// real SDK's do; the game moves them to the main thread itself.
class SdkWorker final {
public:
    SdkWorker();
    // Finishes the job that is running, drops the rest and joins the thread.
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    void Post(std::function<void()> job);
    // Jobs queued or running; for tests that wait for the worker to go quiet.
    int PendingCount() const;

private:
    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_signal;
    std::deque<std::function<void()>> m_jobs;
    int m_running { 0 };
    bool m_stopping { false };
    std::thread m_thread;
};
