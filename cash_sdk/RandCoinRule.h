#pragma once
#include "cash_sdk/CoinRule.h"

// A uniform draw from the value range: minLimit inclusive, maxLimit exclusive.
class RandCoinRule final : public CoinRule {
public:
    int32_t GetValue(ValueLimit vl) override;
};
