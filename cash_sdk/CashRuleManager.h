#pragma once
#include <optional>

#include "cash_sdk/ValueLimit.h"

// Turns the current balance into the range a reward is drawn from.
class CashRuleManager {
public:
    virtual ~CashRuleManager() = default;
    // None when the rule has nothing to draw from; every offer is refused then.
    virtual std::optional<ValueLimit> GetNextValueLimit() = 0;
};
