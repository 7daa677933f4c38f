#pragma once
#include <functional>

// The heartbeat records: one at start, then after 10, 20, 40, 80, 160 and 320 seconds, then every
// 300 seconds (the interval doubles while it is below maxInterval, then stays at it). Stepped by the
// SDK with the seconds since the game started.
class NorakitHeartbeat final {
public:
    using Send = std::function<void(int passTime)>;

    int interval { 10 };
    int nextInterval { 10 };
    int maxInterval { 300 };

    void Start(double now, Send send);
    void Step(double now);
    bool IsStarted() const { return static_cast<bool>(m_send); }
    double NextTime() const { return m_nextTime; }

private:
    void Beat(double now);

    Send m_send;
    double m_nextTime { 0 };
};
