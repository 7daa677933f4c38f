/*
 * Measures the time since the last allowed offer. Refusals leave lastTs alone, so asking during
 * the wait does not prolong it.
 */
#include "cash_sdk/EventWithCoolDown.h"

#include "cash_sdk/QoBase.h"
#include "platform/runtime/Clock.h"

std::optional<std::string> EventWithCoolDown::Judge()
{
    const int32_t now = QoBase::ToTimestamp(Clock::UtcNow());
    // Widened to 64 bits so the sum cannot overflow. With lastTs 100 and interval 30, 130 is still
    // blocked and 131 passes.
    if (static_cast<int64_t>(lastTs) + interval < now) {
        return std::nullopt;
    }
    return "block by time " + std::to_string(lastTs) + " " + std::to_string(interval) + " " + std::to_string(now);
}

void EventWithCoolDown::Count(const CanShowResult& result)
{
    if (result.canShow) {
        lastTs = QoBase::ToTimestamp(Clock::UtcNow());
    }
}
