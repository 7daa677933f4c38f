#pragma once
#include <cstdint>

// One balance tier of the "cost_total" cash rule, in cents.
struct CostTotalParam {
    int32_t minAmount { 0 };
    int32_t randMin { 0 };
    int32_t randMax { 0 };
};
