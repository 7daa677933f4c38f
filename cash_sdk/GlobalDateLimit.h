/*
 * Pairs a daily cap with the pop rule it belongs to and answers from a stored counter, not from
 * one of its own.
 */
#pragma once
#include "cash_sdk/LimitPopManager.h"
#include "cash_sdk/PopRule.h"

// Caps the rewards collected per day ("today_get_cash_number").
class GlobalDateLimit final : public LimitPopManager {
public:
    GlobalDateLimit(PopRule rule, int32_t limit) : popRule(std::move(rule)), limit(limit) { }

    std::optional<std::string> CanShow() override;

    PopRule popRule;
    // The first count that is refused: 3 lets offers through at counts 0 to 2.
    int32_t limit { 0 };
};
