/*
 * Pins down the helper functions of QoBase and the settings lookup of QoDeployment, mostly by
 * running tables of inputs against exact results. The text and number helpers need no setup, while
 * the time zone and timestamp tests install a manual clock that their fixture removes again. The
 * deployment test changes environment variables of the process and has to leave them unset, or
 * later lookups would read them.
 */
#include <gtest/gtest.h>

#include <climits>

#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoDeployment.h"
#include "framework/DeploymentConfig.h"
#include "platform/store/FileSystem.h"
#include "platform/runtime/Clock.h"

namespace {

TEST(QoBase, JudgeOp)
{
    struct Case {
        int ori;
        const char* op;
        int value;
        bool expected;
    };
    // The operators lessThan and moreThan include equality, while less and more are strict. Names
    // are matched exactly, so an unknown, empty or differently cased operator gives false. The
    // last row would go wrong if the comparison were done by subtracting, as INT_MIN - INT_MAX
    // overflows.
    const Case cases[] = {
        { 5, "lessThan", 5, true }, { 4, "lessThan", 5, true }, { 6, "lessThan", 5, false },
        { 5, "moreThan", 5, true }, { 6, "moreThan", 5, true }, { 4, "moreThan", 5, false },
        { 5, "less", 5, false }, { 4, "less", 5, true },
        { 5, "more", 5, false }, { 6, "more", 5, true },
        { 5, "equal", 5, true }, { 4, "equal", 5, false },
        { 5, "Equal", 5, false }, { 5, "", 5, false }, { 5, "lessthan", 5, false },
        { INT_MIN, "less", INT_MAX, true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QoBase::JudgeOp(c.ori, c.op, c.value), c.expected) << c.ori << " " << c.op << " " << c.value;
    }
}

TEST(QoBase, CheckEmail)
{
    struct Case {
        std::string text;
        bool expected;
    };
    // The accepted shape is not that of the mail standard: a plus tag is refused, yet a final
    // label of digits and an unclosed bracket pass. Both overlong local parts must be refused too,
    // and a recursive matcher could run out of stack on the longer one.
    const Case cases[] = {
        { "user@example.com", true },
        { "first.last_name-1@mail.example.co", true },
        { "a@b.cd", true },
        { "user@[192.168.0.1]", true },
        { "user@[192.168.0.1", true },
        { "user@host.123", true },
        { "USER@EXAMPLE.INFO", true },
        { "user@example", false },          // no "." after the "@"
        { "user@example.c", false },        // final label of one letter
        { "user@example.museum", false },   // final label of five or more letters
        { "user name@example.com", false }, // a space
        { " user@example.com", false },
        { "user@example.com ", false },
        { "user@example.com\n", false },    // the whole text must match, no trailing line break
        { "user+tag@example.com", false },
        { "@example.com", false },
        { "user@@example.com", false },
        { "user@.com", false },
        { "", false },
        { "us\xc3\xa9r@example.com", false },
        { std::string(300, 'a') + "@example.com", false },
        { std::string(200000, 'a') + "@example.com", false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QoBase::CheckEmail(c.text), c.expected) << c.text.substr(0, 60);
    }
}

TEST(QoBase, CentToString)
{
    struct Case {
        int cent;
        const char* expected;
    };
    // Between -99 and -1 the whole part is zero, so the sign cannot come from the division: -5 /
    // 100 is 0 and would lose the minus. INT_MIN has no positive int counterpart, so negating it
    // as an int would overflow.
    const Case cases[] = {
        { 1234, "12.34" }, { 5, "0.05" }, { 100, "1.00" }, { 0, "0.00" }, { 10, "0.10" }, { 99, "0.99" },
        { -150, "-1.50" }, { -5, "-0.05" }, { -50, "-0.50" }, { -100, "-1.00" },
        { INT_MAX, "21474836.47" }, { INT_MIN, "-21474836.48" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QoBase::CentToString(c.cent), c.expected) << c.cent;
    }
}

TEST(QoBase, ParseInt)
{
    EXPECT_EQ(QoBase::ParseInt("42"), 42);
    EXPECT_EQ(QoBase::ParseInt("-7"), -7);
    EXPECT_EQ(QoBase::ParseInt("+7"), 7);
    EXPECT_EQ(QoBase::ParseInt(" 8 "), 8);
    EXPECT_EQ(QoBase::ParseInt("2147483647"), INT_MAX);
    EXPECT_EQ(QoBase::ParseInt("-2147483648"), INT_MIN);
    // The whole text must be one decimal integer within int range. 2147483648 is one above
    // INT_MAX, and a fraction, exponent, hex prefix or second sign gives no value instead of a
    // partly read number.
    for (const char* bad : { "", " ", "2147483648", "1.5", "1e3", "0x10", "12a", "+-1", "--1", "+" }) {
        EXPECT_FALSE(QoBase::ParseInt(bad)) << bad;
    }
}

class QoBaseClock : public ::testing::Test {
protected:
    void TearDown() override { Clock::Reset(); }
};

TEST_F(QoBaseClock, TimeZoneIsWholeHoursWithSign)
{
    struct Case {
        int minutes;
        const char* expected;
    };
    // Part hours are cut toward zero: 330 minutes gives +5, and -210 gives -3, not -4.
    const Case cases[] = { { 480, "+8" }, { -300, "-5" }, { 0, "+0" }, { 330, "+5" }, { -210, "-3" }, { 840, "+14" } };
    for (const Case& c : cases) {
        Clock::UseManual(DateTime::FromParts(2024, 1, 1), c.minutes);
        EXPECT_EQ(QoBase::GetTimeZone(), c.expected) << c.minutes;
    }
}

TEST_F(QoBaseClock, TimestampCountsFromTheLocalEpoch)
{
    const DateTime utc = DateTime::FromUnixMilliseconds(1'700'000'000'500);
    Clock::UseManual(utc, 0);
    // The odd 500 milliseconds are dropped.
    EXPECT_EQ(QoBase::ToTimestamp(utc), 1'700'000'000);
    Clock::UseManual(utc, 480);
    // For the same instant, a zone 8 hours ahead lowers the result by 28800 seconds, and one 5
    // hours behind raises it by 18000.
    EXPECT_EQ(QoBase::ToTimestamp(utc), 1'700'000'000 - 8 * 3600);
    Clock::UseManual(utc, -300);
    EXPECT_EQ(QoBase::ToTimestamp(utc), 1'700'000'000 + 5 * 3600);
    // The way back ignores the zone: -300 minutes is still in force here, yet the plain UTC
    // instant comes out. The two functions are therefore inverses only at offset 0.
    EXPECT_EQ(QoBase::FromTimestamp(1'700'000'000).ToUnixMilliseconds(), 1'700'000'000'000);
}

TEST(QoDeploymentSettings, EnvironmentOverridesTheDeploymentFile)
{
    FileSystem::SetAssetPath(FRANDLE_TEST_ASSET_DIR);
    DeploymentConfig::Reload();
    // Variables inherited from the shell would hide the values of the deployment file.
    unsetenv("FRANDLE_CASHOUT_SECRET");
    unsetenv("FRANDLE_CASHOUT_HOST");
    const std::string shipped = QoDeployment::Secret();
    EXPECT_TRUE(QoDeployment::IsWellFormedSecret(shipped)) << "the repository ships an 18-letter development secret";
    EXPECT_FALSE(QoDeployment::Host().empty());

    setenv("FRANDLE_CASHOUT_SECRET", "envsecretabcdefghi", 1);
    setenv("FRANDLE_CASHOUT_HOST", "http://127.0.0.1:1234/", 1);
    EXPECT_EQ(QoDeployment::Secret(), "envsecretabcdefghi");
    // The trailing slash of the host is dropped.
    EXPECT_EQ(QoDeployment::Host(), "http://127.0.0.1:1234");
    unsetenv("FRANDLE_CASHOUT_SECRET");
    unsetenv("FRANDLE_CASHOUT_HOST");
    // The environment is consulted on each call, so removing the variable brings the file's value
    // back without a reload.
    EXPECT_EQ(QoDeployment::Secret(), shipped);
}

// Well formed means exactly 18 lowercase letters. The refused texts are one letter short, one too
// long, one with a capital and one with a digit.
TEST(QoDeploymentSettings, SecretShape)
{
    EXPECT_TRUE(QoDeployment::IsWellFormedSecret("abcdefghijklmnopqr"));
    EXPECT_FALSE(QoDeployment::IsWellFormedSecret("abcdefghijklmnopq"));
    EXPECT_FALSE(QoDeployment::IsWellFormedSecret("abcdefghijklmnopqrs"));
    EXPECT_FALSE(QoDeployment::IsWellFormedSecret("Abcdefghijklmnopqr"));
    EXPECT_FALSE(QoDeployment::IsWellFormedSecret("abcdefghijklmnopq1"));
}

} // namespace
