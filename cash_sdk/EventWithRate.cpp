/*
 * Draws a number for each event and keeps no state between them; with rate 30, a draw of 29 passes
 * and 30 is blocked.
 */
#include "cash_sdk/EventWithRate.h"

#include "platform/runtime/Random.h"

std::optional<std::string> EventWithRate::Judge()
{
    const int r = Random::Range(0, 100);
    if (r < rate) {
        return std::nullopt;
    }
    return "block by rate " + std::to_string(r) + " " + std::to_string(rate);
}
