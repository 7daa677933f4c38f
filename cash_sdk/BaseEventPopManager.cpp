#include "cash_sdk/BaseEventPopManager.h"

CanShowResult BaseEventPopManager::CanShowAndCount(ValueLimit vl)
{
    CanShowResult result;
    if (std::optional<std::string> reason = Judge()) {
        result = CanShowResult::Fail(std::move(*reason));
    } else {
        const int32_t v = coinRule->GetValue(vl);
        result = v < 1 ? CanShowResult::Fail("block by value " + std::to_string(v)) : AddPickCondition(v);
    }
    Count(result);
    return result;
}

CanShowResult BaseEventPopManager::AddPickCondition(int32_t value)
{
    // A double offer shows half; the full amount is what a watched video pays.
    if (popRule.pickCondition == PickCondition::doubleRule) {
        value /= 2;
    }
    return CanShowResult::Success(popRule.pickCondition, value);
}
