#include "ads/NorakitHeartbeat.h"

void NorakitHeartbeat::Start(double now, Send send)
{
    m_send = std::move(send);
    nextInterval = 5;
    m_nextTime = now;
    Beat(now);
}

void NorakitHeartbeat::Step(double now)
{
    if (m_send && now >= m_nextTime) {
        Beat(now);
    }
}

void NorakitHeartbeat::Beat(double now)
{
    m_send(static_cast<int>(now));
    nextInterval = nextInterval < maxInterval ? nextInterval * 2 : maxInterval;
    interval = nextInterval;
    // From the planned time, so a late frame does not push every later beat back.
    m_nextTime += nextInterval;
}
