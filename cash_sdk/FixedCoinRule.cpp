/*
 * Returns the fixed amount or -1, which the caller refuses as below 1; an amount equal to maxLimit
 * is refused too.
 */
#include "cash_sdk/FixedCoinRule.h"

int32_t FixedCoinRule::GetValue(ValueLimit vl) { return fixedValue < vl.maxLimit ? fixedValue : -1; }
