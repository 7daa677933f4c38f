#pragma once
#include "cash_sdk/CoinRule.h"

// A fixed amount, offered only while it stays below the range's upper bound.
class FixedCoinRule final : public CoinRule {
public:
    explicit FixedCoinRule(int32_t value) : fixedValue(value) { }
    int32_t GetValue(ValueLimit vl) override;

    int32_t fixedValue { 0 };
};
