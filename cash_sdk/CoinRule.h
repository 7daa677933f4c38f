#pragma once
#include <cstdint>

#include "cash_sdk/ValueLimit.h"

// How many cents an allowed offer is worth; below 1 means refused.
class CoinRule {
public:
    virtual ~CoinRule() = default;
    virtual int32_t GetValue(ValueLimit vl) = 0;
};
