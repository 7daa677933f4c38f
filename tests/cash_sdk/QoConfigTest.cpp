/*
 * Checks how a service answer becomes a QoConfig, and which answers are refused as a whole. Many
 * tests take the parsed tree of full.json, change a few spots, dump it back to text and hand it to
 * QoConfig::Parse, so a different result comes from those changes. A refused text gives an empty
 * optional, while a non-zero service code still gives a configuration, one that is not OK. The
 * last tests cover item lookup by index and the way back to JSON.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cash_sdk/QoConfig.h"

namespace {

using Json = QoJson::Json;

// Binary mode hands the bytes to the parser unchanged. A file that cannot be opened gives an empty
// string and no error here.
std::string ReadCorpus(const std::string& name)
{
    std::ifstream in(std::string(FRANDLE_SOURCE_DIR) + "/tests/cash_sdk/corpus/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses afresh on each call, so a test may edit its tree without touching that of another.
Json Full() { return Json::parse(ReadCorpus("full.json")); }

TEST(QoConfigParse, ReadsEveryField)
{
    const std::optional<QoConfig> cfg = QoConfig::Parse(ReadCorpus("full.json"));
    ASSERT_TRUE(cfg);
    EXPECT_TRUE(cfg->IsOK());
    EXPECT_EQ(cfg->configVersion, "cfg-7");
    ASSERT_EQ(cfg->items.size(), 2u);
    EXPECT_EQ(cfg->items[0].name, "g0");
    // The answer carries item values as decimal text but condition thresholds as JSON integers;
    // both are integers in the record.
    EXPECT_EQ(cfg->items[0].value, 1000);
    EXPECT_TRUE(cfg->items[0].conditions.empty());
    ASSERT_EQ(cfg->items[1].conditions.size(), 2u);
    EXPECT_EQ(cfg->items[1].conditions[0].name, "active_day");
    EXPECT_EQ(cfg->items[1].conditions[0].value, 3);
    EXPECT_EQ(cfg->items[1].conditions[0].textId, "t_days");
    EXPECT_EQ(cfg->items[1].conditions[0].op, "moreThan");
    ASSERT_EQ(cfg->popRules.size(), 4u);
    EXPECT_EQ(cfg->popRules[0].name, "event_with_interval");
    EXPECT_EQ(cfg->popRules[0].style, PopStyle::levitate);
    EXPECT_EQ(cfg->popRules[0].pickCondition, PickCondition::ad);
    // Rule parameters, coin numbers and cash tiers stay text at this stage. Their numbers are read
    // only when the pop rules and the cash rule are built.
    EXPECT_EQ(cfg->popRules[0].param, "2");
    EXPECT_EQ(cfg->popRules[0].eventName, "Merge");
    EXPECT_EQ(cfg->popRules[0].coinRuleName, "rand_coin");
    EXPECT_EQ(cfg->popRules[0].coinNum, "");
    EXPECT_EQ(cfg->popRules[1].style, PopStyle::flying);
    EXPECT_EQ(cfg->popRules[1].pickCondition, PickCondition::direct);
    EXPECT_EQ(cfg->popRules[1].coinNum, "5");
    EXPECT_EQ(cfg->popRules[2].style, PopStyle::direct);
    EXPECT_EQ(cfg->popRules[2].pickCondition, PickCondition::doubleRule);
    EXPECT_EQ(cfg->popRules[3].eventName, "");
    EXPECT_EQ(cfg->cashRule.name, "cost_total");
    EXPECT_EQ(cfg->cashRule.rules, (std::vector<std::string> { "0,0.1,0.5", "10,0.01,0.05" }));
    EXPECT_EQ(cfg->textMap.m.at("en").at("t_days"), "$name needs $");
}

TEST(QoConfigParse, NonZeroCodeKeepsOnlyTheCode)
{
    Json body = Full();
    body["state"]["code"] = 7;
    // A non-zero code ends the parse before data is checked, so text in place of the object is no
    // error here. The items and the version then stay empty.
    body["data"] = "not even an object";
    const std::optional<QoConfig> cfg = QoConfig::Parse(body.dump());
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->code, 7);
    EXPECT_FALSE(cfg->IsOK());
    EXPECT_TRUE(cfg->items.empty());
    EXPECT_TRUE(cfg->configVersion.empty());
}

TEST(QoConfigParse, OptionalPartsDefault)
{
    Json body = Full();
    body["data"].erase("text_map");
    body["data"]["pop_rules"][0].erase("event");
    body["data"]["pop_rules"][0].erase("coin_rule_name");
    const std::optional<QoConfig> cfg = QoConfig::Parse(body.dump());
    ASSERT_TRUE(cfg);
    EXPECT_TRUE(cfg->textMap.m.empty());
    EXPECT_EQ(cfg->popRules[0].eventName, "");
    EXPECT_EQ(cfg->popRules[0].coinRuleName, "");
    // Even with an empty map, a lookup gives a fixed default template, not an empty string.
    EXPECT_EQ(cfg->textMap.GetText("anything"), "$name needs $");
}

struct StyleCase {
    const char* style;
    const char* pick;
    PopStyle expectedStyle;
    PickCondition expectedPick;
};

TEST(QoConfigParse, MapsStyleAndPickCondition)
{
    // Words are matched by exact spelling, and an unknown one falls back instead of failing: style
    // to direct, pick condition to ad. The fourth row shows both, as capitals do not match and the
    // answer's word is double, not the enumerator name doubleRule. A missing style or
    // pick_condition, by contrast, refuses the configuration.
    const StyleCase cases[] = {
        { "levitate", "ad", PopStyle::levitate, PickCondition::ad },
        { "flying", "direct", PopStyle::flying, PickCondition::direct },
        { "direct", "double", PopStyle::direct, PickCondition::doubleRule },
        { "LEVITATE", "doubleRule", PopStyle::direct, PickCondition::ad },
        { "", "", PopStyle::direct, PickCondition::ad },
    };
    for (const StyleCase& c : cases) {
        Json body = Full();
        body["data"]["pop_rules"][0]["style"] = c.style;
        body["data"]["pop_rules"][0]["pick_condition"] = c.pick;
        const std::optional<QoConfig> cfg = QoConfig::Parse(body.dump());
        ASSERT_TRUE(cfg) << c.style;
        EXPECT_EQ(cfg->popRules[0].style, c.expectedStyle) << c.style;
        EXPECT_EQ(cfg->popRules[0].pickCondition, c.expectedPick) << c.pick;
    }
}

TEST(QoConfigParse, ConditionThresholdIsTruncatedTo32Bits)
{
    Json body = Full();
    // 4294967297 is 2^32 + 1, so its low 32 bits leave 1. An oversized threshold is thus accepted
    // and wraps, unlike an oversized item value, which is refused.
    body["data"]["items"][1]["item_conditions"][0]["param"] = 4294967297ll;
    body["data"]["items"][1]["item_conditions"][1]["param"] = -2;
    const std::optional<QoConfig> cfg = QoConfig::Parse(body.dump());
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->items[1].conditions[0].value, 1);
    EXPECT_EQ(cfg->items[1].conditions[1].value, -2);
}

// Each mutation breaks one required part; the whole configuration must then be refused.
struct BrokenCase {
    const char* name;
    // A JSON pointer such as /data/items/0/name, in which a number picks an array element.
    const char* pointer;
    Json value; // null with erase = true removes the member
    bool erase;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name in place of a
// raw byte dump.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class QoConfigBroken : public ::testing::TestWithParam<BrokenCase> { };

TEST_P(QoConfigBroken, AbortsTheWholeParse)
{
    Json body = Full();
    const BrokenCase& c = GetParam();
    const Json::json_pointer pointer(c.pointer);
    if (c.erase) {
        // A member can only be removed through its parent: for /data/items/0/name the parent is
        // /data/items/0 and back() is name.
        body[pointer.parent_pointer()].erase(pointer.back());
    } else {
        body[pointer] = c.value;
    }
    std::string error;
    EXPECT_FALSE(QoConfig::Parse(body.dump(), error)) << body.dump();
    // A refusal must also leave a reason in the error argument.
    EXPECT_FALSE(error.empty());
}

// Type counts as much as presence, and nothing is converted between text, whole numbers and
// fractions: 0.0 is no code and 3.0 no threshold, although both are whole in value.
// 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer. The members event and text_map
// may be absent, yet a wrong type in them is refused. The lambda at the end turns the case names
// into test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CashSdk, QoConfigBroken,
    ::testing::Values(
        BrokenCase { "no_state", "/state", nullptr, true },
        BrokenCase { "no_code", "/state/code", nullptr, true },
        BrokenCase { "code_float", "/state/code", 0.0, false },
        BrokenCase { "code_text", "/state/code", "0", false },
        BrokenCase { "code_beyond_64_bits", "/state/code", 18446744073709551615ull, false },
        BrokenCase { "no_data", "/data", nullptr, true },
        BrokenCase { "items_object", "/data/items", Json::object(), false },
        BrokenCase { "item_value_number", "/data/items/0/value", 1000, false },
        BrokenCase { "item_value_not_decimal", "/data/items/0/value", "10.5", false },
        BrokenCase { "item_value_too_big", "/data/items/0/value", "99999999999", false },
        BrokenCase { "item_value_empty", "/data/items/0/value", "", false },
        BrokenCase { "item_no_name", "/data/items/0/name", nullptr, true },
        BrokenCase { "item_no_conditions", "/data/items/0/item_conditions", nullptr, true },
        BrokenCase { "condition_param_float", "/data/items/1/item_conditions/0/param", 3.0, false },
        BrokenCase { "condition_param_text", "/data/items/1/item_conditions/0/param", "3", false },
        BrokenCase { "condition_no_text_id", "/data/items/1/item_conditions/1/text_id", nullptr, true },
        BrokenCase { "condition_no_op", "/data/items/1/item_conditions/1/op", nullptr, true },
        BrokenCase { "item_not_object", "/data/items/0", "g0", false },
        BrokenCase { "pop_rule_no_param", "/data/pop_rules/1/param", nullptr, true },
        BrokenCase { "pop_rule_param_number", "/data/pop_rules/1/param", 60, false },
        BrokenCase { "pop_rule_no_style", "/data/pop_rules/0/style", nullptr, true },
        BrokenCase { "pop_rule_no_pick", "/data/pop_rules/0/pick_condition", nullptr, true },
        BrokenCase { "pop_rule_event_number", "/data/pop_rules/0/event", 5, false },
        BrokenCase { "pop_rule_coin_num_number", "/data/pop_rules/1/coin_num", 5, false },
        BrokenCase { "no_cash_rule", "/data/cash_rule", nullptr, true },
        BrokenCase { "cash_rule_no_name", "/data/cash_rule/name", nullptr, true },
        BrokenCase { "cash_rule_param_number", "/data/cash_rule/params/0", 1, false },
        BrokenCase { "text_map_array", "/data/text_map", Json::array(), false },
        BrokenCase { "text_map_inner_text", "/data/text_map/en/t_days", 3, false },
        BrokenCase { "no_global_config", "/data/global_config", nullptr, true },
        BrokenCase { "config_version_number", "/data/global_config/config_version", 7, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QoConfigParse, RefusesTextThatIsNoObject)
{
    // These are empty text, valid JSON whose root is no object, an object cut off midway, and a
    // complete object with text behind it. The parse has to use up the whole input.
    for (const char* text : { "", "[]", "null", "\"x\"", "{\"state\":", "{\"state\":{\"code\":0}} trailing" }) {
        EXPECT_FALSE(QoConfig::Parse(text)) << text;
    }
    EXPECT_FALSE(QoConfig::Parse(ReadCorpus("truncated.json")));
}

TEST(QoConfig, GetQoItemByIndexFallsBackToTheFirstItem)
{
    QoConfig cfg;
    EXPECT_FALSE(cfg.GetQoItemByIndex(0));
    // Position in the list does not decide: index 0 finds g0 although it stands second. An index
    // without a match, such as 3 or -1, gives the item listed first, here g1, and an empty list
    // gives nothing.
    cfg.items = { { "g1", 200, {} }, { "g0", 100, {} } };
    EXPECT_EQ(cfg.GetQoItemByIndex(0)->name, "g0");
    EXPECT_EQ(cfg.GetQoItemByIndex(1)->name, "g1");
    EXPECT_EQ(cfg.GetQoItemByIndex(3)->name, "g1");
    EXPECT_EQ(cfg.GetQoItemByIndex(-1)->name, "g1");
}

TEST(QoConfig, ToJsonCarriesTheParsedRecord)
{
    const std::optional<QoConfig> cfg = QoConfig::Parse(ReadCorpus("full.json"));
    ASSERT_TRUE(cfg);
    const Json json = cfg->ToJson();
    // The written form uses the record's own member names, such as configVersion, and not the
    // snake_case names of the service answer.
    EXPECT_EQ(json["configVersion"], "cfg-7");
    // Written as a number, although the answer held it as text.
    EXPECT_EQ(json["items"][1]["value"], 2000);
    // Written as the enumerator name, whereas the service sends double. Parse would not map this
    // word back but fall back to ad.
    EXPECT_EQ(json["popRules"][2]["pickCondition"], "doubleRule");
    EXPECT_EQ(json["cashRule"]["rules"][1], "10,0.01,0.05");
}

} // namespace
