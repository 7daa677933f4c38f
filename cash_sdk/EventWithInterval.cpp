/*
 * Counts refused events between offers: an allowed one sets coolDown to interval and each refusal
 * lowers it, so with interval 2 the third event passes Judge again.
 */
#include "cash_sdk/EventWithInterval.h"

std::optional<std::string> EventWithInterval::Judge()
{
    if (coolDown == 0) {
        return std::nullopt;
    }
    return "block by interval " + std::to_string(coolDown);
}

void EventWithInterval::Count(const CanShowResult& result)
{
    if (result.canShow) {
        coolDown = interval;
    } else if (coolDown > 0) {
        --coolDown;
    }
}
