#pragma once
#include "cash_sdk/BaseEventPopManager.h"

// Offers at most once per `interval` seconds of the SDK's clock.
class EventWithCoolDown final : public BaseEventPopManager {
public:
    EventWithCoolDown(PopRule rule, std::unique_ptr<CoinRule> coin, int32_t interval)
        : BaseEventPopManager(std::move(rule), std::move(coin)), interval(interval) { }

    const int32_t interval { 0 };
    int32_t lastTs { 0 };

protected:
    std::optional<std::string> Judge() override;
    void Count(const CanShowResult& result) override;
};
