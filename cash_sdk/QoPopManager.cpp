/*
 * Turns a configuration's pop rules into objects and asks them whether an event may show its
 * panel. Create sorts the rules it knows by name into limits, which apply to all events, or the
 * map of event rules, and picks the cash rule. CanShow then asks in a fixed order: limits, cash
 * rule, event rule. The first refusal ends the check, so an event's own rule is not consulted once
 * something before it has refused.
 */
#include "cash_sdk/QoPopManager.h"

#include "cash_sdk/CostTotalCashRule.h"
#include "cash_sdk/EventWithCoolDown.h"
#include "cash_sdk/EventWithInterval.h"
#include "cash_sdk/EventWithRate.h"
#include "cash_sdk/FixedCoinRule.h"
#include "cash_sdk/GlobalDateLimit.h"
#include "cash_sdk/QoBase.h"
#include "cash_sdk/RandCoinRule.h"

namespace {

// Writes out only on success and error only on failure, for example: pop rule event_with_rate for
// "level_up": param "x" is not a decimal integer.
bool ReadNumber(const std::string& text, const char* what, const PopRule& rule, int32_t& out, std::string& error)
{
    if (std::optional<int32_t> value = QoBase::ParseInt(text)) {
        out = *value;
        return true;
    }
    error = "pop rule " + rule.name + " for \"" + rule.eventName + "\": " + what + " \"" + text + "\" is not a decimal integer";
    return false;
}

std::unique_ptr<CoinRule> MakeCoinRule(const PopRule& rule, std::string& error)
{
    if (rule.coinRuleName == "fixed_coin") {
        int32_t value = 0;
        if (!ReadNumber(rule.coinNum, "coin_num", rule, value, error)) {
            return nullptr;
        }
        return std::make_unique<FixedCoinRule>(value);
    }
    // Every other name gets a RandCoinRule, and coin_num is not read for it, so bad text there
    // does not stop Create.
    return std::make_unique<RandCoinRule>();
}

} // namespace

std::unique_ptr<QoPopManager> QoPopManager::Create(const QoConfig& cfg, std::string& error)
{
    auto manager = std::make_unique<QoPopManager>();
    manager->qoConfig = cfg;
    if (cfg.cashRule.name == "cost_total") {
        manager->cashRuleManager = std::make_unique<CostTotalCashRule>(cfg.cashRule.rules);
    }
    for (const PopRule& rule : cfg.popRules) {
        const bool isEvent = rule.name == "event_with_interval" || rule.name == "event_with_cooldown" || rule.name == "event_with_rate";
        if (!isEvent && rule.name != "global_date_limit") {
            // Skipped before its param is read, so an unknown rule cannot make Create fail.
            QoBase::Log("unknow type of manager " + rule.name);
            continue;
        }
        int32_t param = 0;
        if (!ReadNumber(rule.param, "param", rule, param, error)) {
            // One unreadable number discards the whole manager, including the rules already built.
            return nullptr;
        }
        if (!isEvent) {
            manager->limitPopManagers.push_back(std::make_unique<GlobalDateLimit>(rule, param));
            continue;
        }
        std::unique_ptr<CoinRule> coin = MakeCoinRule(rule, error);
        if (!coin) {
            return nullptr;
        }
        std::unique_ptr<EventPopManager> event;
        if (rule.name == "event_with_interval") {
            event = std::make_unique<EventWithInterval>(rule, std::move(coin), param);
        } else if (rule.name == "event_with_cooldown") {
            event = std::make_unique<EventWithCoolDown>(rule, std::move(coin), param);
        } else {
            event = std::make_unique<EventWithRate>(rule, std::move(coin), param);
        }
        // A later rule for the same event replaces the earlier one.
        manager->eventPopManagers[rule.eventName] = std::move(event);
    }
    QoBase::Log("init the popmanager");
    return manager;
}

CanShowResult QoPopManager::CanShow(const std::string& eventName)
{
    for (const std::unique_ptr<LimitPopManager>& limit : limitPopManagers) {
        // A limit returns a reason when it blocks and nothing when it lets the event pass; the
        // first to block, in configuration order, supplies the reason.
        if (std::optional<std::string> reason = limit->CanShow()) {
            return CanShowResult::Fail(std::move(*reason));
        }
    }
    // Without a readable cash rule there is no amount to offer, so every event is refused.
    std::optional<ValueLimit> vl = cashRuleManager ? cashRuleManager->GetNextValueLimit() : std::nullopt;
    if (!vl) {
        return CanShowResult::Fail(NO_CASH_RULE_REASON);
    }
    return EventCanShow(eventName, *vl);
}

CanShowResult QoPopManager::EventCanShow(const std::string& eventName, ValueLimit vl)
{
    const auto it = eventPopManagers.find(eventName);
    if (it == eventPopManagers.end()) {
        return CanShowResult::Fail(NOT_FOUND_REASON);
    }
    return it->second->CanShowAndCount(vl);
}
