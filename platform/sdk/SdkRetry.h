#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

// A wait between attempts of a worker job that ends early when its owner stops.
class SdkStopSignal final {
public:
    // False when Stop was called before or during the wait.
    bool Wait(std::chrono::milliseconds time)
    {
        std::unique_lock lock(m_mutex);
        return !m_signal.wait_for(lock, time, [this] { return m_stopped; });
    }
    void Stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_signal.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_stopped { false };
};
