#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cash_sdk/CanShowResult.h"
#include "cash_sdk/CashRuleManager.h"
#include "cash_sdk/EventPopManager.h"
#include "cash_sdk/LimitPopManager.h"
#include "cash_sdk/QoConfig.h"

// The rule objects of one configuration, built once when the SDK opens and asked for every event.
class QoPopManager {
public:
    static constexpr const char* NOT_FOUND_REASON = "not found this event pop manager";
    static constexpr const char* NO_CASH_RULE_REASON = "no usable cash rule";

    // None when a rule's "param" or "coin_num" is not a decimal integer; `error` says which.
    static std::unique_ptr<QoPopManager> Create(const QoConfig& cfg, std::string& error);

    CanShowResult CanShow(const std::string& eventName);
    CanShowResult EventCanShow(const std::string& eventName, ValueLimit vl);

    QoConfig qoConfig;
    std::vector<std::unique_ptr<LimitPopManager>> limitPopManagers;
    std::map<std::string, std::unique_ptr<EventPopManager>> eventPopManagers;
    std::unique_ptr<CashRuleManager> cashRuleManager;
};
