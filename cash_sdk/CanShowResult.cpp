/*
 * Builds the two kinds of answer; a refusal sets just the reason, so canShow stays false and value
 * stays 0.
 */
#include "cash_sdk/CanShowResult.h"

#include <utility>

CanShowResult CanShowResult::Success(PickCondition pc, int32_t value)
{
    CanShowResult result;
    result.canShow = true;
    result.pickCondition = pc;
    result.value = value;
    return result;
}

CanShowResult CanShowResult::Fail(std::string reason)
{
    CanShowResult result;
    result.reason = std::move(reason);
    return result;
}
