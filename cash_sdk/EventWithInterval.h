#pragma once
#include "cash_sdk/BaseEventPopManager.h"

// Offers at most once every `interval` + 1 events of its name.
class EventWithInterval final : public BaseEventPopManager {
public:
    EventWithInterval(PopRule rule, std::unique_ptr<CoinRule> coin, int32_t interval)
        : BaseEventPopManager(std::move(rule), std::move(coin)), interval(interval) { }

    int32_t interval { 0 };
    int32_t coolDown { 0 };

protected:
    std::optional<std::string> Judge() override;
    void Count(const CanShowResult& result) override;
};
