#pragma once
#include <memory>
#include <optional>
#include <string>

#include "cash_sdk/CoinRule.h"
#include "cash_sdk/EventPopManager.h"
#include "cash_sdk/PopRule.h"

// The shared decision of the event rules: judge, draw the value, apply the pick condition, count.
class BaseEventPopManager : public EventPopManager {
public:
    BaseEventPopManager(PopRule rule, std::unique_ptr<CoinRule> coin) : popRule(std::move(rule)), coinRule(std::move(coin)) { }

    std::string GetEventName() const override { return popRule.eventName; }
    CanShowResult CanShowAndCount(ValueLimit vl) override;

    PopRule popRule;
    std::unique_ptr<CoinRule> coinRule;

protected:
    // The refusal reason, or none when this rule lets the event through.
    virtual std::optional<std::string> Judge() = 0;
    // Sees every result, allowed or not.
    virtual void Count(const CanShowResult& result) = 0;
    virtual CanShowResult AddPickCondition(int32_t value);
};
