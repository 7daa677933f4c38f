#pragma once
#include <cstdint>

// The range in cents a reward is drawn from: minLimit inclusive, maxLimit exclusive.
struct ValueLimit {
    int32_t minLimit { 0 };
    int32_t maxLimit { 0 };
};
