/*
 * Checks how the SDK store records the names it writes, and how the achievement counters and the
 * day check build on it. A write adds a "name-type" piece and a comma to one stored text, where
 * type 1 is an int, 2 a string and 3 a float. GetAll walks that text and looks up each value.
 * Where a test needs a list the store would not write itself, it goes to SettingsStore directly.
 */
#include <gtest/gtest.h>

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoStore.h"
#include "tests/cash_sdk/CashSdkTestSupport.h"

namespace {

using QoStoreRegistry = CashSdkStoreTest;

// Returns the raw text, so the order of the pieces and the trailing comma are part of what the
// tests compare.
std::string Registry() { return SettingsStore::I().GetString(QoStore::ALL_KEYS); }

TEST_F(QoStoreRegistry, EntriesAreAppendedOncePerKeyAndType)
{
    QoStore::SetInt("cash_amount", 5);
    QoStore::SetString("last_date", "2024-03-10");
    EXPECT_EQ(Registry(), "QO_SDK_cash_amount-1,QO_SDK_last_date-2,");
    // Neither overwriting nor adding to a known key may append a second piece.
    QoStore::SetInt("cash_amount", 1234);
    QoStore::AddInt("cash_amount", 0);
    EXPECT_EQ(Registry(), "QO_SDK_cash_amount-1,QO_SDK_last_date-2,");
    EXPECT_EQ(SettingsStore::I().GetInt("QO_SDK_cash_amount"), 1234);

    const QoStore::Entries all = QoStore::GetAll();
    ASSERT_EQ(all.size(), 2u);
    // Entries come back in list order, with ints turned into text.
    EXPECT_EQ(all[0], (std::pair<std::string, std::string> { "QO_SDK_cash_amount-1", "1234" }));
    EXPECT_EQ(all[1], (std::pair<std::string, std::string> { "QO_SDK_last_date-2", "2024-03-10" }));
}

TEST_F(QoStoreRegistry, SameNameWithTwoTypesGivesTwoEntries)
{
    QoStore::SetString("x", "text");
    QoStore::SetInt("x", 7);
    // Takes the full key, so the prefix is written out here, unlike in the calls above.
    QoStore::InnerSetFloat("QO_SDK_f", 1.5f);
    EXPECT_EQ(Registry(), "QO_SDK_x-2,QO_SDK_x-1,QO_SDK_f-3,");
    const QoStore::Entries all = QoStore::GetAll();
    ASSERT_EQ(all.size(), 3u);
    // Only the name is checked; what the string entry reads as after an int was written under the
    // same name is left open.
    EXPECT_EQ(all[0].first, "QO_SDK_x-2");
    EXPECT_EQ(all[1], (std::pair<std::string, std::string> { "QO_SDK_x-1", "7" }));
    EXPECT_EQ(all[2], (std::pair<std::string, std::string> { "QO_SDK_f-3", "1.5" }));
}

TEST_F(QoStoreRegistry, EntryMatchIsWholeNotPartial)
{
    QoStore::SetInt("xa", 1);
    QoStore::SetInt("a", 2);
    EXPECT_EQ(Registry(), "QO_SDK_xa-1,QO_SDK_a-1,");
}

TEST_F(QoStoreRegistry, ReadingSkipsPiecesItCannotUse)
{
    SettingsStore::I().SetInt("QO_SDK_n", 3);
    // "garbage" has no type, the next piece is empty and type 9 is unknown, so all three are
    // skipped. "QO_SDK_gone-1" is well formed but has no stored value, so it stays and reads as 0.
    SettingsStore::I().SetString(QoStore::ALL_KEYS, "garbage,,QO_SDK_n-1,QO_SDK_m-9,QO_SDK_gone-1,");
    const QoStore::Entries all = QoStore::GetAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (std::pair<std::string, std::string> { "QO_SDK_n-1", "3" }));
    EXPECT_EQ(all[1], (std::pair<std::string, std::string> { "QO_SDK_gone-1", "0" }));
}

TEST_F(QoStoreRegistry, NamesWithADashStillReadBackAndCommasAreNotRegistered)
{
    // The type follows the last dash, so "big-merge-1" is the name "big-merge" with type 1.
    QoStore::SetInt("big-merge", 4);
    // A comma separates pieces, so a name containing one would be split on reading; it is left out
    // of the list.
    QoStore::SetInt("a,b", 5);
    EXPECT_EQ(Registry(), "QO_SDK_big-merge-1,");
    const QoStore::Entries all = QoStore::GetAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].second, "4");
}

TEST_F(QoStoreRegistry, ValuesSurviveReopeningTheStoreFile)
{
    QoAchievementManager().AddCash(250).AddAchievement("Merge", 2).SaveReviewID("R1").Save();
    // Closing and reopening the same file makes the checks below read what was saved.
    SettingsStore::Close();
    ASSERT_TRUE(SettingsStore::Open(Dir() + "/settings.db"));
    QoAchievementManager achievements;
    EXPECT_EQ(achievements.GetCash(), 250);
    EXPECT_EQ(achievements.GetAchievement("Merge"), 2);
    EXPECT_EQ(QoStore::GetString("review_ids"), ",R1");
    // Cash, the Merge counter and the review ids make three entries.
    EXPECT_EQ(QoStore::GetAll().size(), 3u);
}

using QoAchievements = CashSdkStoreTest;

TEST_F(QoAchievements, CountersChainAndReviewIdsAppend)
{
    QoAchievementManager a;
    EXPECT_EQ(a.GetAchievement("never_written"), 0);
    a.AddCash(1234).SubCash(1000).AddAchievement("Merge", 1).AddAchievement("Merge", 1);
    EXPECT_EQ(a.GetCash(), 234);
    EXPECT_EQ(a.GetAchievement("Merge"), 2);
    a.SaveReviewID("R1").SaveReviewID("R2");
    EXPECT_EQ(QoStore::GetString(QoAchievementManager::REVIEW_ID), ",R1,R2");
    // The balance has no floor at zero: 234 - 500 gives -266.
    a.SubCash(500);
    EXPECT_EQ(a.GetCash(), -266);
}

TEST_F(QoAchievements, DayCheckCountsDatesAndResetsTheDailyCopies)
{
    QoAchievementManager a;
    a.SetAchievement(QoAchievementManager::TODAY_GET_CASH_NUMBER, 4).SetAchievement(QoAchievementManager::TODAY_SHOW_AD_NUMBER, 2);
    a.SetAchievement(QoAchievementManager::GET_CASH_NUMBER, 9);

    // With no earlier date stored, the day is counted but the daily counters stay, so 4 is still
    // there.
    a.ActiveDay("2024-03-10"); // first run
    EXPECT_EQ(a.GetAchievement(QoAchievementManager::ACTIVE_DAY), 1);
    EXPECT_EQ(QoStore::GetString(QoAchievementManager::LAST_DATE), "2024-03-10");
    EXPECT_EQ(a.GetAchievement(QoAchievementManager::TODAY_GET_CASH_NUMBER), 4);

    const std::string registryBefore = Registry();
    // An unchanged commit count and a store that is not dirty show together that nothing was
    // written or left pending.
    const int64_t commitsBefore = SettingsStore::I().CommitCount();
    a.ActiveDay("2024-03-10"); // same date: nothing written
    EXPECT_EQ(Registry(), registryBefore);
    EXPECT_EQ(SettingsStore::I().CommitCount(), commitsBefore);
    EXPECT_FALSE(SettingsStore::I().IsDirty());
    EXPECT_EQ(a.GetAchievement(QoAchievementManager::ACTIVE_DAY), 1);

    // A new date adds an active day and zeroes the daily counters, while the overall count of 9
    // stays.
    a.ActiveDay("2024-03-11");
    EXPECT_EQ(a.GetAchievement(QoAchievementManager::ACTIVE_DAY), 2);
    EXPECT_EQ(QoStore::GetString(QoAchievementManager::LAST_DATE), "2024-03-11");
    EXPECT_EQ(a.GetAchievement(QoAchievementManager::TODAY_GET_CASH_NUMBER), 0);
    EXPECT_EQ(a.GetAchievement(QoAchievementManager::TODAY_SHOW_AD_NUMBER), 0);
    EXPECT_EQ(a.GetAchievement(QoAchievementManager::GET_CASH_NUMBER), 9);
}

TEST_F(QoAchievements, ServiceTimeIsReadAsALocalDate)
{
    QoAchievementManager a;
    // 2024-03-10 23:30 UTC is already the 11th at UTC+8 and still the 10th at UTC-5.
    const int64_t ms = DateTime::FromParts(2024, 3, 10, 23, 30).ToUnixMilliseconds() + 999;
    // Offsets are in minutes: 480 moves 23:30 to 07:30 on the 11th, and -300 moves it back to
    // 18:30 on the 10th.
    m_clock->SetUtcOffsetMinutes(480);
    EXPECT_EQ(QoAchievementManager::LocalDateOf(ms), "2024-03-11");
    m_clock->SetUtcOffsetMinutes(-300);
    EXPECT_EQ(QoAchievementManager::LocalDateOf(ms), "2024-03-10");

    // The offset is still -300, so the stored date is the 10th.
    EXPECT_TRUE(a.OnWorldTime("{\"timestamp\":" + std::to_string(ms) + "}"));
    EXPECT_EQ(QoStore::GetString(QoAchievementManager::LAST_DATE), "2024-03-10");
    // The timestamp must be a non-negative integer that gives a usable date: text, fractions and
    // numbers beyond 64 bits are refused, and so is the largest 64-bit value.
    for (const char* bad : { "", "{}", "{\"timestamp\":\"1\"}", "{\"timestamp\":1.5}", "{\"timestamp\":-1}",
             "{\"timestamp\":99999999999999999999}", "{\"timestamp\":9223372036854775807}", "[1]" }) {
        EXPECT_FALSE(a.OnWorldTime(bad)) << bad;
    }
    // Still 1 from the good answer: the refused ones counted no day.
    EXPECT_EQ(a.GetAchievement(QoAchievementManager::ACTIVE_DAY), 1);
}

} // namespace
