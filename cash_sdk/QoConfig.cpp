/*
 * Turns the service's JSON answer into a configuration record and writes such a record back out as
 * JSON. Parse checks the document and its state code first, then has ReadData walk the data
 * section. The small readers each fetch one key, check its type and throw an error that names the
 * path. Parse catches those errors, so a caller sees an empty optional instead of an exception. A
 * refusing state code still gives a record, so callers need IsOK to tell it from a full one.
 */
#include "cash_sdk/QoConfig.h"

#include <limits>
#include <stdexcept>

#include "cash_sdk/QoBase.h"

namespace {

using Json = QoJson::Json;

// The parse stops at the first fault; the message names the path that was wrong.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The typed readers all come through here, so a missing key reads the same everywhere. `path` is
// the parent's and is empty at the root, which gives "missing .data". The returned reference
// points into the parsed document and must not outlive it.
const Json& Member(const Json& object, const char* key, const std::string& path)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        throw ParseError("missing " + path + "." + key);
    }
    return *it;
}

// A root whose data is a list fails with ".data is not an object".
const Json& Object(const Json& object, const char* key, const std::string& path)
{
    const Json& value = Member(object, key, path);
    if (!value.is_object()) {
        throw ParseError(path + "." + key + " is not an object");
    }
    return value;
}

const Json& Array(const Json& object, const char* key, const std::string& path)
{
    const Json& value = Member(object, key, path);
    if (!value.is_array()) {
        throw ParseError(path + "." + key + " is not an array");
    }
    return value;
}

std::string String(const Json& object, const char* key, const std::string& path)
{
    const Json& value = Member(object, key, path);
    if (!value.is_string()) {
        throw ParseError(path + "." + key + " is not a string");
    }
    return value.get<std::string>();
}

// Only an absent key gives the empty string; one that is present with another type, null included,
// still throws.
std::string OptionalString(const Json& object, const char* key, const std::string& path)
{
    return object.contains(key) ? String(object, key, path) : std::string();
}

// Integers are read as 64-bit; a number with a fraction or beyond 64 bits is not an integer.
int64_t Integer(const Json& object, const char* key, const std::string& path)
{
    const Json& value = Member(object, key, path);
    // The parser stores non-negative integers as unsigned, so the upper limit has to be checked
    // here: 9223372036854775807 passes and 9223372036854775808 throws.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            throw ParseError(path + "." + key + " is out of range");
        }
        return static_cast<int64_t>(u);
    }
    // Beyond the unsigned case only negative integers pass. 1.0 is stored as a floating-point
    // number and is refused, whole or not.
    if (!value.is_number_integer()) {
        throw ParseError(path + "." + key + " is not an integer");
    }
    return value.get<int64_t>();
}

// The match is exact, and unknown text does not fail the parse: "Flying" with a capital gives
// direct.
PopStyle StyleFromText(const std::string& text)
{
    if (text == "levitate") {
        return PopStyle::levitate;
    }
    if (text == "flying") {
        return PopStyle::flying;
    }
    return PopStyle::direct;
}

// Unknown text falls back to ad here, not to direct as with the styles, so a misspelt "direct"
// becomes ad.
PickCondition PickFromText(const std::string& text)
{
    if (text == "direct") {
        return PickCondition::direct;
    }
    if (text == "double") {
        return PickCondition::doubleRule;
    }
    return PickCondition::ad;
}

// Expects a root whose state code is already known to be 0. The record is local, so a throw half
// way through drops everything read so far.
QoConfig ReadData(const Json& root)
{
    QoConfig cfg;
    const Json& data = Object(root, "data", "");
    const std::string itemsPath = ".data.items";
    // Counts elements only for the error paths. The later loops reuse it and must set it back to 0
    // first.
    int index = 0;
    for (const Json& itemJson : Array(data, "items", ".data")) {
        const std::string path = itemsPath + "[" + std::to_string(index++) + "]";
        if (!itemJson.is_object()) {
            throw ParseError(path + " is not an object");
        }
        QoItem item;
        item.name = String(itemJson, "name", path);
        // The worth travels as text: "500" is accepted, while the bare number 500 fails as not a
        // string.
        const std::string valueText = String(itemJson, "value", path);
        const std::optional<int32_t> value = QoBase::ParseInt(valueText);
        if (!value) {
            throw ParseError(path + ".value \"" + valueText + "\" is not a decimal integer");
        }
        item.value = *value;
        // Such an item stays in the list and is only logged; SendReview applies the same test and
        // turns it down.
        if (!item.IsRedeemable()) {
            QoBase::LogAlways("qo:item " + item.name + " is worth " + valueText + " cents and is never redeemable");
        }
        int conditionIndex = 0;
        // The list must be there but may be empty, which leaves the item without conditions.
        for (const Json& conditionJson : Array(itemJson, "item_conditions", path)) {
            const std::string conditionPath = path + ".item_conditions[" + std::to_string(conditionIndex++) + "]";
            if (!conditionJson.is_object()) {
                throw ParseError(conditionPath + " is not an object");
            }
            QoItemCondition condition;
            condition.name = String(conditionJson, "name", conditionPath);
            // The service's thresholds are 64-bit on the wire; counters are 32-bit, so the value wraps as a cast would.
            condition.value = static_cast<int32_t>(Integer(conditionJson, "param", conditionPath));
            condition.textId = String(conditionJson, "text_id", conditionPath);
            condition.op = String(conditionJson, "op", conditionPath);
            item.conditions.push_back(std::move(condition));
        }
        cfg.items.push_back(std::move(item));
    }

    index = 0;
    for (const Json& ruleJson : Array(data, "pop_rules", ".data")) {
        const std::string path = ".data.pop_rules[" + std::to_string(index++) + "]";
        if (!ruleJson.is_object()) {
            throw ParseError(path + " is not an object");
        }
        PopRule rule;
        rule.name = String(ruleJson, "name", path);
        rule.style = StyleFromText(String(ruleJson, "style", path));
        rule.pickCondition = PickFromText(String(ruleJson, "pick_condition", path));
        rule.param = String(ruleJson, "param", path);
        // These three keys may be absent and are then empty; the four above are required.
        rule.eventName = OptionalString(ruleJson, "event", path);
        rule.coinRuleName = OptionalString(ruleJson, "coin_rule_name", path);
        rule.coinNum = OptionalString(ruleJson, "coin_num", path);
        cfg.popRules.push_back(std::move(rule));
    }

    const Json& cashRule = Object(data, "cash_rule", ".data");
    cfg.cashRule.name = String(cashRule, "name", ".data.cash_rule");
    index = 0;
    for (const Json& tier : Array(cashRule, "params", ".data.cash_rule")) {
        if (!tier.is_string()) {
            // The index is raised only after this check, so the message names the faulty element
            // itself, counted from 0.
            throw ParseError(".data.cash_rule.params[" + std::to_string(index) + "] is not a string");
        }
        ++index;
        cfg.cashRule.rules.push_back(tier.get<std::string>());
    }

    // The one section of the data that may be left out. When present it must be an object of
    // groups, each an object of strings, or the whole parse fails.
    if (data.contains("text_map")) {
        const Json& textMap = Object(data, "text_map", ".data");
        for (const auto& [group, texts] : textMap.items()) {
            if (!texts.is_object()) {
                throw ParseError(".data.text_map." + group + " is not an object");
            }
            auto& target = cfg.textMap.m[group];
            for (const auto& [id, text] : texts.items()) {
                if (!text.is_string()) {
                    throw ParseError(".data.text_map." + group + "." + id + " is not a string");
                }
                target[id] = text.get<std::string>();
            }
        }
    }

    // Required even though it is read last: without a version, everything read above is dropped.
    cfg.configVersion = String(Object(data, "global_config", ".data"), "config_version", ".data.global_config");
    return cfg;
}

} // namespace

std::optional<QoConfig> QoConfig::Parse(std::string_view text)
{
    std::string error;
    return Parse(text, error);
}

// `error` is written only when none is returned; on success, and for a non-zero state code, it
// keeps what the caller had in it.
std::optional<QoConfig> QoConfig::Parse(std::string_view text, std::string& error)
{
    QoBase::Log("ready to parse " + std::string(text));
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = root.is_discarded() ? "not valid JSON" : "not a JSON object";
        QoBase::Log("parse json error " + std::string(text));
        return std::nullopt;
    }
    try {
        // The state is read before the data, so a refusing answer needs no data section: a state
        // code of 5 alone gives a record with code 5 and no items.
        const int64_t code = Integer(Object(root, "state", ""), "code", ".state");
        if (code != 0) {
            QoBase::Log("get config but code is " + std::to_string(code));
            QoConfig closed;
            closed.code = code;
            return closed;
        }
        QoConfig cfg = ReadData(root);
        cfg.code = code;
        QoBase::Log("get api correct and parse finish " + QoJson::Write(cfg.ToJson()));
        return cfg;
    } catch (const ParseError& e) {
        error = e.what();
    } catch (const Json::exception& e) {
        error = e.what();
    }
    QoBase::Log("parse json error " + std::string(text) + " " + error);
    return std::nullopt;
}

// Goes by name, not by position: 2 finds "g2" wherever it stands in the list, and the first match
// wins if the name is repeated. The caller gets a copy, so changing it leaves the configuration as
// it was.
std::optional<QoItem> QoConfig::GetQoItemByIndex(int i) const
{
    const std::string name = "g" + std::to_string(i);
    for (const QoItem& item : items) {
        if (item.name == name) {
            return item;
        }
    }
    // Must come before front(), which is undefined on an empty vector.
    if (items.empty()) {
        return std::nullopt;
    }
    return items.front();
}

// The keys follow the record's fields, not the service's format (textId here, text_id there), and
// there is no state object, so Parse can't read this output back.
QoJson::Json QoConfig::ToJson() const
{
    Json out = Json::object();
    out["code"] = code;
    out["configVersion"] = configVersion;
    Json itemsJson = Json::array();
    for (const QoItem& item : items) {
        Json conditions = Json::array();
        for (const QoItemCondition& c : item.conditions) {
            // A braced list of pairs that each start with a string becomes a JSON object, not an
            // array.
            conditions.push_back({ { "name", c.name }, { "value", c.value }, { "textId", c.textId }, { "op", c.op } });
        }
        itemsJson.push_back({ { "name", item.name }, { "value", item.value }, { "conditions", std::move(conditions) } });
    }
    out["items"] = std::move(itemsJson);
    Json rules = Json::array();
    // Style and pick condition are written from the parsed values, so text that was not recognised
    // shows up as its fallback.
    for (const PopRule& r : popRules) {
        rules.push_back({
            { "name", r.name },
            { "style", PopStyleName(r.style) },
            { "pickCondition", PickConditionName(r.pickCondition) },
            { "param", r.param },
            { "eventName", r.eventName },
            { "coinRuleName", r.coinRuleName },
            { "coinNum", r.coinNum },
        });
    }
    out["popRules"] = std::move(rules);
    out["cashRule"] = { { "name", cashRule.name }, { "rules", cashRule.rules } };
    Json texts = Json::object();
    for (const auto& [group, entries] : textMap.m) {
        Json groupJson = Json::object();
        for (const auto& [id, text] : entries) {
            groupJson[id] = text;
        }
        texts[group] = std::move(groupJson);
    }
    out["textMap"] = std::move(texts);
    return out;
}
