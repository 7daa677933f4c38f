/*
 * Runs the pop rules that decide whether an event may offer a reward, and the cash rule that sets
 * the range for its amount. A test builds a configuration in memory with Rule and Config, turns it
 * into a QoPopManager with Make and asks CanShow repeatedly, since rules keep state between calls.
 * The daily limit and the balance tiers depend on counters that outlive a single
 * QoAchievementManager object, so each test needs the fresh store of its fixture. The cooldown
 * follows the manual clock.
 */
#include <gtest/gtest.h>

#include "cash_sdk/CostTotalCashRule.h"
#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoPopManager.h"
#include "platform/runtime/Random.h"
#include "tests/cash_sdk/CashSdkTestSupport.h"

namespace {

// The default coin rule, rand_coin, draws from the range of the cash rule and so needs no coin
// number.
PopRule Rule(std::string name, std::string event, std::string param, std::string coin = "rand_coin", std::string coinNum = "",
    PickCondition pick = PickCondition::ad)
{
    PopRule rule;
    rule.name = std::move(name);
    rule.eventName = std::move(event);
    rule.param = std::move(param);
    rule.coinRuleName = std::move(coin);
    rule.coinNum = std::move(coinNum);
    rule.pickCondition = pick;
    return rule;
}

// A tier holds a balance and two bounds in dollars: "0,0.1,0.5" means that from a balance of 0 the
// offer lies between 10 and 50 cents.
QoConfig Config(std::vector<PopRule> rules, std::vector<std::string> tiers = { "0,0.1,0.5" }, std::string cashRule = "cost_total")
{
    QoConfig cfg;
    cfg.popRules = std::move(rules);
    cfg.cashRule.name = std::move(cashRule);
    cfg.cashRule.rules = std::move(tiers);
    return cfg;
}

std::unique_ptr<QoPopManager> Make(const QoConfig& cfg)
{
    std::string error;
    auto manager = QoPopManager::Create(cfg, error);
    EXPECT_TRUE(manager) << error;
    return manager;
}

class QoPopRules : public CashSdkStoreTest {
protected:
    void SetUp() override
    {
        CashSdkStoreTest::SetUp();
        // With a fixed seed the random draws repeat from run to run, so tests of rates and ranges
        // do not fail by chance.
        Random::Seed(1234);
    }
};

TEST_F(QoPopRules, IntervalOffersEveryThirdEventWithCountdownReasons)
{
    auto manager = Make(Config({ Rule("event_with_interval", "Merge", "2") }));
    struct Step {
        bool canShow;
        const char* reason;
    };
    // The first event passes, then an interval of 2 blocks the next two and counts down in the
    // reason, so one event in three gets an offer.
    const Step expected[] = {
        { true, "" }, { false, "block by interval 2" }, { false, "block by interval 1" },
        { true, "" }, { false, "block by interval 2" }, { false, "block by interval 1" }, { true, "" },
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const CanShowResult result = manager->CanShow("Merge");
        EXPECT_EQ(result.canShow, expected[i].canShow) << "event " << i + 1;
        EXPECT_EQ(result.reason, expected[i].reason) << "event " << i + 1;
        if (result.canShow) {
            EXPECT_GE(result.value, 10);
            // The upper bound of a draw is excluded: 10 can come up, 50 cannot.
            EXPECT_LT(result.value, 50);
            EXPECT_EQ(result.pickCondition, PickCondition::ad);
        }
    }
}

TEST_F(QoPopRules, ValueRefusalAtZeroCooldownJudgesTheNextEventAgain)
{
    // A fixed 50 against the range 10..50 is always refused by value, never by the interval.
    auto manager = Make(Config({ Rule("event_with_interval", "Merge", "2", "fixed_coin", "50") }));
    // The interval lets the event pass before the value is judged, and a refused value must not
    // start the countdown. Otherwise the second round would report "block by interval 2". The -1
    // appears only in the reason, while the result carries value 0 and direct in place of the
    // rule's ad.
    for (int i = 0; i < 3; ++i) {
        const CanShowResult result = manager->CanShow("Merge");
        EXPECT_FALSE(result.canShow);
        EXPECT_EQ(result.reason, "block by value -1");
        EXPECT_EQ(result.value, 0);
        EXPECT_EQ(result.pickCondition, PickCondition::direct);
    }
}

TEST_F(QoPopRules, CooldownHoldsForItsSecondsOnTheClock)
{
    auto manager = Make(Config({ Rule("event_with_cooldown", "FlyPP", "60") }));
    // The reason quotes the time of the last offer, the cooldown and the present time, so the
    // start is kept to build the expected text.
    const int32_t start = QoBase::ToTimestamp(Clock::UtcNow());
    EXPECT_TRUE(manager->CanShow("FlyPP").canShow);
    m_clock->Advance(30);
    const CanShowResult held = manager->CanShow("FlyPP");
    EXPECT_FALSE(held.canShow);
    EXPECT_EQ(held.reason, "block by time " + std::to_string(start) + " 60 " + std::to_string(start + 30));
    m_clock->Advance(30); // exactly the interval: still held
    EXPECT_FALSE(manager->CanShow("FlyPP").canShow);
    // More than 60 seconds have to pass, so the offer returns at second 61 and at once starts a
    // new cooldown.
    m_clock->Advance(1);
    EXPECT_TRUE(manager->CanShow("FlyPP").canShow);
    EXPECT_FALSE(manager->CanShow("FlyPP").canShow);
}

TEST_F(QoPopRules, RateLetsThatShareThrough)
{
    struct Case {
        const char* rate;
        int minShown;
        int maxShown;
    };
    // The rate is a percentage: 0 or less lets nothing through, 100 everything. At 50, a thousand
    // draws have a standard deviation of about 16, so the bounds 400 and 600 lie more than six
    // deviations from the mean.
    const Case cases[] = { { "0", 0, 0 }, { "100", 1000, 1000 }, { "50", 400, 600 }, { "-5", 0, 0 } };
    for (const Case& c : cases) {
        auto manager = Make(Config({ Rule("event_with_rate", "PassLevel", c.rate) }));
        int shown = 0;
        for (int i = 0; i < 1000; ++i) {
            const CanShowResult result = manager->CanShow("PassLevel");
            if (result.canShow) {
                ++shown;
            } else {
                EXPECT_EQ(result.reason.rfind("block by rate ", 0), 0u) << result.reason;
                // The middle of the reason varies from draw to draw, so only its start and end are
                // compared. For rate 50 the last three characters must be a space and 50.
                EXPECT_EQ(result.reason.substr(result.reason.size() - std::string(c.rate).size() - 1), std::string(" ") + c.rate);
            }
        }
        EXPECT_GE(shown, c.minShown) << c.rate;
        EXPECT_LE(shown, c.maxShown) << c.rate;
    }
}

TEST_F(QoPopRules, DailyLimitRefusesEveryEventOnceReached)
{
    // The limit rule names no event because it holds for all of them. Interval 0 blocks nothing,
    // which leaves the limit alone to decide.
    auto manager = Make(Config({ Rule("global_date_limit", "", "3"), Rule("event_with_interval", "Merge", "0") }));
    QoAchievementManager achievements;
    for (int collected = 0; collected < 3; ++collected) {
        EXPECT_TRUE(manager->CanShow("Merge").canShow) << collected;
        // An offer does not use up the limit; only a recorded collection does. The count reaches 3
        // after the third round, and from then on events are refused.
        achievements.AddAchievement(QoAchievementManager::TODAY_GET_CASH_NUMBER, 1);
    }
    // The limit is judged before the event is looked up, so even an unknown event reports the
    // limit and not a missing rule.
    for (const char* event : { "Merge", "Unknown", "" }) {
        const CanShowResult result = manager->CanShow(event);
        EXPECT_FALSE(result.canShow);
        EXPECT_EQ(result.reason, "block by GlobalDateLimit todayget:3 limit:3");
    }
}

TEST_F(QoPopRules, CoinRules)
{
    struct Case {
        const char* name;
        const char* tier;
        const char* coin;
        const char* coinNum;
        PickCondition pick;
        bool canShow;
        int value; // -1: any value of the range
        const char* reason;
    };
    // A fixed amount must lie below the maximum of the tier but ignores its minimum: 50 passes
    // under 0.51 dollars and is refused at 0.5, while 5 passes although the minimum is 40. Under
    // doubleRule the value is halved and rounded down, so 31 gives 15. Zero is refused before the
    // halving, so a fixed 0 is blocked, while a 1 that halves to 0 is still offered.
    const Case cases[] = {
        { "fixed_below_max", "0,0.1,0.51", "fixed_coin", "50", PickCondition::direct, true, 50, "" },
        { "fixed_at_max", "0,0.1,0.5", "fixed_coin", "50", PickCondition::direct, false, 0, "block by value -1" },
        { "fixed_ignores_min", "0,0.4,0.5", "fixed_coin", "5", PickCondition::ad, true, 5, "" },
        { "fixed_zero", "0,0.1,0.5", "fixed_coin", "0", PickCondition::ad, false, 0, "block by value 0" },
        { "double_halves", "0,0.1,0.5", "fixed_coin", "31", PickCondition::doubleRule, true, 15, "" },
        { "double_one_is_zero", "0,0,0.5", "fixed_coin", "1", PickCondition::doubleRule, true, 0, "" },
        { "rand_empty_range", "0,0,0.01", "rand_coin", "", PickCondition::ad, false, 0, "block by value 0" },
        { "rand_equal_bounds", "0,0.2,0.2", "rand_coin", "", PickCondition::ad, true, 20, "" },
        { "rand_in_range", "0,0.1,0.5", "rand_coin", "", PickCondition::ad, true, -1, "" },
        { "absent_coin_is_rand", "0,0.2,0.2", "", "", PickCondition::ad, true, 20, "" },
    };
    // As a draw leaves out the upper bound, the range 0 to 1 gives only 0, which is refused. Equal
    // bounds leave nothing to draw from and give the bound itself, here 20.
    for (const Case& c : cases) {
        auto manager = Make(Config({ Rule("event_with_interval", "E", "0", c.coin, c.coinNum, c.pick) }, { c.tier }));
        for (int i = 0; i < 20; ++i) {
            const CanShowResult result = manager->CanShow("E");
            EXPECT_EQ(result.canShow, c.canShow) << c.name;
            EXPECT_EQ(result.reason, c.reason) << c.name;
            if (c.value >= 0) {
                EXPECT_EQ(result.value, c.value) << c.name;
            } else {
                EXPECT_GE(result.value, 10) << c.name;
                EXPECT_LT(result.value, 50) << c.name;
            }
            // A refusal carries direct whatever the rule says, so the pick condition is compared
            // for offers only.
            if (result.canShow) {
                EXPECT_EQ(result.pickCondition, c.pick) << c.name;
            }
        }
    }
}

TEST_F(QoPopRules, EventsWithoutARuleAndTheEmptyEventName)
{
    // A rule of unknown name is skipped before its parameter is read, so "not a number" does not
    // stop the build. The empty event name is a key like any other.
    auto manager = Make(Config({ Rule("event_with_interval", "", "0"), Rule("nonsense", "Merge", "not a number") }));
    EXPECT_EQ(manager->CanShow("Merge").reason, "not found this event pop manager");
    EXPECT_TRUE(manager->CanShow("").canShow);
    EXPECT_EQ(manager->limitPopManagers.size(), 0u);
    EXPECT_EQ(manager->eventPopManagers.size(), 1u);
}

TEST_F(QoPopRules, ALaterRuleForTheSameEventReplacesTheEarlier)
{
    // An event has one rule. At rate 0 the first would refuse each time, so five passes show that
    // the second took its place.
    auto manager = Make(Config({ Rule("event_with_rate", "Merge", "0"), Rule("event_with_interval", "Merge", "0") }));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(manager->CanShow("Merge").canShow);
    }
}

TEST_F(QoPopRules, NoUsableCashRuleRefusesEveryOffer)
{
    // An unknown cash rule name, no tiers at all, and tiers that cannot be read lead to the same
    // state. The manager is still built, and the refusal comes with the event.
    const QoConfig configs[] = {
        Config({ Rule("event_with_interval", "Merge", "0") }, { "0,0.1,0.5" }, "other_rule"),
        Config({ Rule("event_with_interval", "Merge", "0") }, {}),
        Config({ Rule("event_with_interval", "Merge", "0") }, { "0;0.1;0.5", "x,y,z" }),
    };
    for (const QoConfig& cfg : configs) {
        auto manager = Make(cfg);
        const CanShowResult result = manager->CanShow("Merge");
        EXPECT_FALSE(result.canShow);
        EXPECT_EQ(result.reason, "no usable cash rule");
        EXPECT_EQ(result.value, 0);
    }
}

TEST_F(QoPopRules, UnreadableNumbersAbandonTheBuild)
{
    // In a rule of a known kind, an unreadable number refuses the whole configuration, unlike a
    // bad tier. The last two rows have a valid cooldown, so their error comes from the coin
    // number, which fixed_coin needs and which may not be empty.
    const QoConfig configs[] = {
        Config({ Rule("event_with_interval", "Merge", "two") }),
        Config({ Rule("event_with_rate", "Merge", "") }),
        Config({ Rule("global_date_limit", "", "3.5") }),
        Config({ Rule("event_with_cooldown", "Merge", "60", "fixed_coin", "five") }),
        Config({ Rule("event_with_cooldown", "Merge", "60", "fixed_coin", "") }),
    };
    for (const QoConfig& cfg : configs) {
        std::string error;
        EXPECT_FALSE(QoPopManager::Create(cfg, error));
        EXPECT_NE(error.find("not a decimal integer"), std::string::npos) << error;
    }
}

TEST(CostTotalCashRuleTiers, SinglePrecisionCentConversion)
{
    struct Case {
        const char* dollars;
        std::optional<int32_t> cents;
    };
    // The dollars become a float, are multiplied by 100 and lose their fraction, which costs a
    // cent where the float lies just below the decimal: 0.53 gives 52 and 1.05 gives 104. 30000000
    // dollars would be 3000000000 cents, beyond int32_t, and gives no value.
    const Case cases[] = {
        { "0.53", 52 }, { "1.05", 104 }, { "0.5", 50 }, { "0.1", 10 }, { "0.01", 1 }, { "0.05", 5 }, { "10", 1000 },
        { "0", 0 }, { "1e2", 10000 }, { " 2.5 ", 250 }, { "+1", 100 }, { "-0.5", -50 }, { ".25", 25 },
        { "abc", std::nullopt }, { "", std::nullopt }, { "1.2.3", std::nullopt }, { "inf", std::nullopt },
        { "nan", std::nullopt }, { "30000000", std::nullopt }, { "0x10", std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CostTotalCashRule::DollarsToCents(c.dollars), c.cents) << c.dollars;
    }
}

TEST(CostTotalCashRuleTiers, MalformedTiersAreSkipped)
{
    // A tier counts only with exactly three readable numbers. Others are dropped one by one, and
    // the rest keep their order.
    const CostTotalCashRule rule({ "a,b", "0,0.1,0.5", "1,2,3,4", "10,0.01,0.05", "1,x,2", "" });
    ASSERT_EQ(rule.param.size(), 2u);
    EXPECT_EQ(rule.param[0].minAmount, 0);
    EXPECT_EQ(rule.param[0].randMin, 10);
    EXPECT_EQ(rule.param[0].randMax, 50);
    EXPECT_EQ(rule.param[1].minAmount, 1000);
    EXPECT_EQ(rule.param[1].randMin, 1);
    EXPECT_EQ(rule.param[1].randMax, 5);
}

TEST_F(QoPopRules, BalancePicksTheTier)
{
    // The last tier whose starting balance has been reached applies, so 999 cents still gets the
    // first and 1000 the second. A balance below the first tier, such as 0 or -5 against 100
    // cents, also gets the first and not an empty result.
    CostTotalCashRule rule({ "1,0.1,0.5", "10,0.01,0.05", "20,0.02,0.03" });
    struct Case {
        int32_t cash;
        int32_t min;
        int32_t max;
    };
    const Case cases[] = {
        { 0, 10, 50 }, { -5, 10, 50 }, { 999, 10, 50 }, { 1000, 1, 5 }, { 1999, 1, 5 }, { 2000, 2, 3 }, { INT32_MAX, 2, 3 },
    };
    for (const Case& c : cases) {
        // The rule was built before the loop, so it has to look up the balance on each call and
        // not keep an earlier one.
        QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, c.cash);
        const std::optional<ValueLimit> vl = rule.GetNextValueLimit();
        ASSERT_TRUE(vl);
        EXPECT_EQ(vl->minLimit, c.min) << c.cash;
        EXPECT_EQ(vl->maxLimit, c.max) << c.cash;
    }
}

} // namespace
