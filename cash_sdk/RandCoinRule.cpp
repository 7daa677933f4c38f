/*
 * Draws through the shared Random::Range, passing both limits on unchanged.
 */
#include "cash_sdk/RandCoinRule.h"

#include "platform/runtime/Random.h"

int32_t RandCoinRule::GetValue(ValueLimit vl) { return Random::Range(vl.minLimit, vl.maxLimit); }
