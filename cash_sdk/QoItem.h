#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cash_sdk/QoItemCondition.h"

// A redeemable item ("g0", "g1", ...) worth `value` cents.
struct QoItem {
    std::string name;
    int32_t value { 0 };
    std::vector<QoItemCondition> conditions;

    // An item worth nothing (or less) can never be redeemed: a redeem of it would only credit a balance.
    bool IsRedeemable() const { return value > 0; }
};
