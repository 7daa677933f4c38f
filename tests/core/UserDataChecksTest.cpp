// Stored values are checked when read: a tampered or damaged value never breaks play.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <variant>

#include "platform/runtime/Log.h"
#include "tests/core/StoreFixture.h"

namespace {

class UserDataChecksTest : public StoreFixture {
protected:
    static int Occurrences(const std::string& text, const std::string& what)
    {
        int n = 0;
        // The search resumes one character after the last hit, so overlapping matches count too:
        // "aa" occurs twice in "aaa".
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    }
    static std::vector<int> Cells()
    {
        std::vector<int> cells;
        // Reads through the public getter, so a test compares what play would see and not the
        // stored text.
        for (int i = 0; i < UserData::GRID_SIZE; ++i) {
            cells.push_back(UserData::GetNumber(i));
        }
        return cells;
    }
};

// Entries are pasted in as raw JSON tokens, unquoted, so a case can place null, 2.0 or a quoted
// "8" in a cell. Tiles({ "1", "2" }) gives {"Tiles":[1,2]}.
std::string Tiles(const std::vector<std::string>& entries)
{
    std::string text = "{\"Tiles\":[";
    for (size_t i = 0; i < entries.size(); ++i) {
        text += (i ? "," : "") + entries[i];
    }
    return text + "]}";
}

} // namespace

// The rows sit on the edges of the accepted ranges: 1 to 30 for the target index, 0 to 7 for
// consecutive days, and 0 upwards for scores and money. A refused value reads as the key's
// default, which is not always 0: the target falls back to 7 and the free collects to 2.
TEST_F(UserDataChecksTest, StoredNumbersNoPlayCanGiveReadAsTheirDefaultWithOneLogLine)
{
    struct Case {
        const char* key;
        // The alternative held here decides which setter stores it, so a row can also hold the
        // wrong type: the text "9" for the target index is refused even though it spells a valid
        // number.
        SettingsStore::Value stored;
        std::function<int()> read;
        int expected;
        bool logged;
    };
    const auto target = [] { return UserData::GetTargetIndex(); };
    const auto score = [] { return UserData::GetScore(); };
    const Case cases[] = {
        { "TARGET_INDEX", 0, target, 7, true },
        { "TARGET_INDEX", -5, target, 7, true },
        { "TARGET_INDEX", 31, target, 7, true },
        { "TARGET_INDEX", INT_MAX, target, 7, true },
        { "TARGET_INDEX", std::string("9"), target, 7, true },
        { "TARGET_INDEX", 1, target, 1, false },
        { "TARGET_INDEX", 30, target, 30, false },
        { "CURR_SCORE", -1, score, 0, true },
        { "CURR_SCORE", INT_MIN, score, 0, true },
        { "CURR_SCORE", INT_MAX, score, INT_MAX, false },
        { "CURR_SCORE", 1.5f, score, 0, true },
        { "BEST_SCORE", -3, [] { return UserData::GetBestScore(); }, 0, true },
        { "COIN_NUMBER", -7, [] { return UserData::GetCoins(); }, 0, true },
        { "USD_NUMBER", -100, [] { return UserData::GetUSD(); }, 0, true },
        { "FREE_USD_COLLECT_NUMBER", -1, [] { return UserData::GetFreeCollectNumber(); }, 2, true },
        { "GAME_RUN", -4, [] { return UserData::GetGameRun(); }, 0, true },
        { "CONSECUTIVE_DAYS", 8, [] { return UserData::GetConsecutiveDays(); }, 0, true },
        { "CONSECUTIVE_DAYS", -1, [] { return UserData::GetConsecutiveDays(); }, 0, true },
        { "CONSECUTIVE_DAYS", 7, [] { return UserData::GetConsecutiveDays(); }, 7, false },
    };
    for (const Case& c : cases) {
        // std::to_string has no overload for strings, so the branch must be chosen at compile
        // time. Both branches return std::string, as std::visit needs one return type for all
        // alternatives.
        SCOPED_TRACE(std::string(c.key) + " = " + std::visit([](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return "\"" + v + "\"";
            } else {
                return std::to_string(v);
            }
        }, c.stored));
        // Starts the row like a new process with an empty store. Without dropping the cache, a
        // second row for the same key could be answered with the value read for the previous row.
        UserData::ForgetCache();
        SettingsStore::I().DeleteAll();
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Keeps the stored type equal to the row's type; a single setter would convert the
            // value and lose the wrong-type cases.
            if constexpr (std::is_same_v<T, int32_t>) {
                SettingsStore::I().SetInt(c.key, v);
            } else if constexpr (std::is_same_v<T, float>) {
                SettingsStore::I().SetFloat(c.key, v);
            } else {
                SettingsStore::I().SetString(c.key, v);
            }
        }, c.stored);
        // Capturing starts after the value is stored, so the lines counted below come from the
        // reads.
        Log::Capture log;
        EXPECT_EQ(c.read(), c.expected);
        UserData::ForgetCache();
        EXPECT_EQ(c.read(), c.expected) << "the same on every read";
        EXPECT_EQ(c.read(), c.expected);
        // Three reads give two lines: the first read logs, the read after ForgetCache logs again,
        // and the third is served from the cache in silence.
        EXPECT_EQ(Occurrences(log.Text(), c.key), c.logged ? 2 : 0) << "one line per process (two here: the cache was dropped once)\n"
                                                                    << log.Text();
        EXPECT_TRUE(SettingsStore::I().HasKey(c.key)) << "the stored value itself is left as it is";
    }
}

TEST_F(UserDataChecksTest, SumsSaturateAtTheIntegerLimit)
{
    // The raw values are written before any getter runs; SetUp has just dropped the cache, so the
    // first read picks them up. INT_MAX - 3 plus 10 does not fit an int, and signed overflow is
    // undefined, so the sum has to stop at INT_MAX.
    SettingsStore::I().SetInt("CURR_SCORE", INT_MAX - 3);
    SettingsStore::I().SetInt("BEST_SCORE", INT_MAX - 3);
    UserData::AddScore(10);
    EXPECT_EQ(UserData::GetScore(), INT_MAX);
    EXPECT_EQ(UserData::GetBestScore(), INT_MAX);
    UserData::AddScore(INT_MAX);
    EXPECT_EQ(UserData::GetScore(), INT_MAX);
    // Reopening the file shows that the capped value itself was saved, not just held in memory.
    RestartProcess();
    EXPECT_EQ(UserData::GetScore(), INT_MAX);

    UserData::SetCoins(INT_MAX - 1);
    UserData::AddCoins(5);
    EXPECT_EQ(UserData::GetCoins(), INT_MAX);
    // INT_MIN is the awkward amount: its negation does not fit an int, and taking it away from a
    // positive balance overflows. The balance must stay at the limit.
    UserData::RemoveCoins(INT_MIN);
    EXPECT_EQ(UserData::GetCoins(), INT_MAX);
    UserData::RemoveCoins(INT_MAX);
    EXPECT_EQ(UserData::GetCoins(), 0);

    SettingsStore::I().SetInt("GAME_RUN", INT_MAX);
    UserData::OpenGame();
    EXPECT_EQ(UserData::GetGameRun(), INT_MAX);

    SettingsStore::I().SetInt("TARGET_INDEX", UserData::MAX_TARGET_INDEX);
    // Makes the next call read the index just written instead of one cached earlier.
    UserData::ForgetCache();
    UserData::NextTargetIndex();
    EXPECT_EQ(UserData::GetTargetIndex(), UserData::MAX_TARGET_INDEX) << "no target past the largest tile";
    // 1 << 30 = 1073741824 is the largest power of two a 32-bit int can hold, which is why the
    // index stops at 30.
    EXPECT_EQ(UserData::GetTargetNumber(), 1 << 30);
}

TEST_F(UserDataChecksTest, AFailingScoreNeverLowersTheBest)
{
    SettingsStore::I().SetInt("BEST_SCORE", 500);
    // The refused -20 counts as 0, so adding 5 gives 5 and not -15. Neither the bad value nor the
    // small new score may replace the stored best of 500.
    SettingsStore::I().SetInt("CURR_SCORE", -20);
    EXPECT_EQ(UserData::GetScore(), 0);
    UserData::AddScore(5);
    EXPECT_EQ(UserData::GetScore(), 5);
    EXPECT_EQ(UserData::GetBestScore(), 500);
    EXPECT_EQ(SettingsStore::I().GetInt("BEST_SCORE"), 500);
    // The result tells whether the best was raised; 0 is below 500, so nothing changes.
    EXPECT_FALSE(UserData::SetBestScore(0));
}

TEST_F(UserDataChecksTest, SavedBoardsKeepEveryCellThatIsATileNumber)
{
    std::vector<std::string> thirty;
    std::vector<int> thirtyCells(35, 0);
    for (int i = 0; i < 30; ++i) {
        // Each third cell is empty and the others hold 2 << (i % 11): cell 1 holds 4, cell 10
        // holds 2048, and cell 11 starts again at 2. Cells 30 to 34 stay 0, as the saved text ends
        // before them.
        thirtyCells[static_cast<size_t>(i)] = i % 3 == 0 ? 0 : 2 << (i % 11);
        thirty.push_back(std::to_string(thirtyCells[static_cast<size_t>(i)]));
    }
    // The indices match the positions in the "no tile number" case below. Of its first twelve
    // entries these four survive; the other eight (6, -2, 2147483648, -2147483648, 12, 2.0, "8"
    // and null) become 0, which is the count in the log line. Even 2.0 is refused, although its
    // value is whole.
    std::vector<int> mixed(35, 0);
    mixed[2] = -10;
    mixed[3] = -1;
    mixed[6] = 1 << 30;
    mixed[7] = 4096;
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> expected;
        const char* logged; // part of the log line, or nullptr for none
    };
    const Case cases[] = {
        { "a 30-cell save", Tiles(thirty), thirtyCells, "30 of 35" },
        { "a short save with numbers that are no tiles", Tiles({ "1", "2", "3" }), { 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, "3 of 35" },
        { "cells that are no tile number",
            Tiles({ "6", "-2", "-10", "-1", "2147483648", "-2147483648", "1073741824", "4096", "12", "2.0", "\"8\"", "null", "0", "0", "0",
                "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0" }),
            mixed, "8 entries are no tile number" },
        { "an empty array", "{\"Tiles\":[]}", std::vector<int>(35, 0), "0 of 35" },
        { "a whole board", Tiles(std::vector<std::string>(35, "8")), std::vector<int>(35, 8), nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Init leaves an already loaded board alone, so without this the second case would still
        // see the first case's cells.
        UserData::ForgetCache();
        SettingsStore::I().SetString("GRID_DATA", c.text);
        SettingsStore::I().SetString("INIT_GRID_DATA", c.text);
        Log::Capture log;
        UserData::Init();
        EXPECT_EQ(Cells(), c.expected);
        for (int i = 0; i < UserData::GRID_SIZE; ++i) {
            EXPECT_EQ(UserData::GetInitNumber(i), c.expected[static_cast<size_t>(i)]) << i;
        }
        if (c.logged) {
            // The same text is stored under both keys, and each board reports its own problem
            // once.
            EXPECT_EQ(Occurrences(log.Text(), c.logged), 2) << "one line for each board\n" << log.Text();
        } else {
            EXPECT_EQ(log.Count(), 0) << log.Text();
        }
        // The board plays on from what was kept and is saved whole at its next change.
        UserData::SetGridNumber(34, 2);
        UserData::SaveGrid();
        // Parses the stored text directly, past the cache, to prove that a short save is written
        // back with all 35 cells. Cell 34 lies beyond the end of the short texts, so the change
        // also reaches a cell that was filled in on loading.
        auto saved = UserData::Grid::Parse(SettingsStore::I().GetString("GRID_DATA"));
        ASSERT_TRUE(saved);
        std::vector<int> expected = c.expected;
        expected[34] = 2;
        EXPECT_EQ(std::vector<int>(saved->Tiles.begin(), saved->Tiles.end()), expected);
    }
}
