/*
 * Runs posted jobs on one thread, started by the constructor. The queue, the running count and the
 * stop flag share one mutex, and the thread sleeps on the condition variable until a job or the
 * stop wakes it.
 */
#include "platform/sdk/SdkWorker.h"

SdkWorker::SdkWorker()
    : m_thread([this] { Run(); })
{
}

SdkWorker::~SdkWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_signal.notify_all();
    m_thread.join();
}

void SdkWorker::Post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return;
        }
        m_jobs.push_back(std::move(job));
    }
    m_signal.notify_one();
}

int SdkWorker::PendingCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_jobs.size()) + m_running;
}

void SdkWorker::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_signal.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping) {
            return;
        }
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        ++m_running;
        // Unlocked while the job runs, so Post and PendingCount do not block and a job can post
        // another.
        lock.unlock();
        job();
        lock.lock();
        --m_running;
    }
}
