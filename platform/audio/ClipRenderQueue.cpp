/*
 * Renders clips on a single background thread. Push() queues a clip and wakes the thread, Run()
 * takes one at a time and renders it with the mutex released, so callers can queue more meanwhile,
 * and Drain() sleeps until nothing is queued or in hand. The mutex guards the queue and both
 * flags.
 */
#include "platform/audio/ClipRenderQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {

class Worker {
public:
    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock, so the worker cannot test the flag, miss the wake-up and sleep
            // through the join.
            m_stopping = true;
            m_queue.clear();
        }
        m_wake.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    void Push(std::shared_ptr<AudioClip> clip, PcmLayout layout)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                return;
            }
            m_queue.emplace_back(std::move(clip), layout);
            // Checked under the lock, so two callers pushing at once cannot both start a thread.
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { Run(); });
            }
        }
        m_wake.notify_all();
    }

    void Drain()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }

private:
    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) {
                return;
            }
            auto [clip, layout] = std::move(m_queue.front());
            m_queue.pop_front();
            // Covers the time when the queue is already empty but its last clip is still
            // rendering; without it Drain() would return early.
            m_busy = true;
            lock.unlock();
            clip->Render(layout);
            // The last share of a clip may be this one; it goes outside the queue's lock.
            clip.reset();
            lock.lock();
            m_busy = false;
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::pair<std::shared_ptr<AudioClip>, PcmLayout>> m_queue;
    bool m_busy { false };
    bool m_stopping { false };
    std::thread m_thread;
};

Worker& TheWorker()
{
    static Worker worker;
    return worker;
}

} // namespace

void ClipRenderQueue::Push(std::shared_ptr<AudioClip> clip, PcmLayout layout)
{
    if (clip) {
        TheWorker().Push(std::move(clip), layout);
    }
}

void ClipRenderQueue::Drain()
{
    TheWorker().Drain();
}
