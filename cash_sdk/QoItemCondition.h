#pragma once
#include <cstdint>
#include <string>

// One condition an item needs before it can be redeemed: counter `name` compared with `value` by `op`.
struct QoItemCondition {
    std::string name;
    int32_t value { 0 };
    std::string textId;
    std::string op;
};
