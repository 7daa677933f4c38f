#pragma once
#include "cash_sdk/BaseEventPopManager.h"

// Lets an event through with a probability of `rate` percent.
class EventWithRate final : public BaseEventPopManager {
public:
    EventWithRate(PopRule rule, std::unique_ptr<CoinRule> coin, int32_t rate)
        : BaseEventPopManager(std::move(rule), std::move(coin)), rate(rate) { }

    int32_t rate { 0 };

protected:
    std::optional<std::string> Judge() override;
    void Count(const CanShowResult&) override { }
};
