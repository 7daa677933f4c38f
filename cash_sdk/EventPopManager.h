#pragma once
#include <string>

#include "cash_sdk/CanShowResult.h"
#include "cash_sdk/ValueLimit.h"

// A rule that decides the offers of one event name and keeps count of what it decided.
class EventPopManager {
public:
    virtual ~EventPopManager() = default;
    virtual std::string GetEventName() const = 0;
    virtual CanShowResult CanShowAndCount(ValueLimit vl) = 0;
};
