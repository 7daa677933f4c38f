#pragma once
#include <cstdint>
#include <string>

#include "cash_sdk/PopRule.h"

// The SDK's answer to a reward event: whether an offer may show, why not, how to pick it, and its cents.
class CanShowResult {
public:
    static CanShowResult Success(PickCondition pc, int32_t value);
    static CanShowResult Fail(std::string reason);

    bool canShow { false };
    std::string reason;
    PickCondition pickCondition { PickCondition::direct };
    int32_t value { 0 };
};
