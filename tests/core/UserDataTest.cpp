/*
 * Exercises the player's stored progress from first launch to restart: scores, money, target, day
 * streak, vibration and the current and level-start boards. Tests change values through UserData
 * or write raw keys through SettingsStore, then compare the getters with the stored text or
 * number. Boards and the target index are cached, so a raw write to them must come before the
 * first read or be followed by ForgetCache. RestartProcess drops the cache and reopens the file,
 * which shows what was really saved.
 */
#include <gtest/gtest.h>

#include "core/GameBroadManager.h"
#include "platform/device/Device.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"
#include "tests/core/StoreFixture.h"

namespace {

// Compared character by character, so spacing and key order matter.
const std::string EMPTY_GRID_TEXT = "{\"Tiles\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}";

class UserDataTest : public StoreFixture {
protected:
    // The scene is reset first, so tiles made by a test go while the store is still open. The base
    // version has to be called explicitly, or the store would stay open and its folder would
    // remain.
    void TearDown() override
    {
        SceneManager::Reset();
        StoreFixture::TearDown();
    }
};

} // namespace

TEST_F(UserDataTest, FirstLaunchDefaults)
{
    UserData::Init();
    EXPECT_EQ(UserData::GetScore(), 0);
    EXPECT_EQ(UserData::GetBestScore(), 0);
    EXPECT_EQ(UserData::GetTargetIndex(), 7);
    // The target is 1 << index, so the default index 7 gives 128.
    EXPECT_EQ(UserData::GetTargetNumber(), 128);
    EXPECT_TRUE(UserData::IsVibrateOn());
    EXPECT_TRUE(UserData::IsGridEmpty());
    EXPECT_EQ(UserData::GetGameRun(), 0);
    EXPECT_EQ(UserData::GetCoins(), 0);
    EXPECT_EQ(UserData::GetUSD(), 0);
    EXPECT_EQ(UserData::GetFreeCollectNumber(), 2);
    EXPECT_EQ(UserData::GetLastDay(), "");
    EXPECT_EQ(UserData::GetConsecutiveDays(), 0);
    for (int i = 0; i < 35; ++i) {
        EXPECT_EQ(UserData::GetNumber(i), 0);
    }
}

TEST_F(UserDataTest, GridTextIsTheCompactJsonForm)
{
    UserData::Init();
    UserData::SaveGrid();
    // With no text stored before, a save writes both boards although no cell was changed;
    // unreadable text, by contrast, stays until a change.
    EXPECT_EQ(SettingsStore::I().GetString("GRID_DATA"), EMPTY_GRID_TEXT);
    EXPECT_EQ(SettingsStore::I().GetString("INIT_GRID_DATA"), EMPTY_GRID_TEXT);

    UserData::SetGridNumber(0, 2);
    UserData::SetGridNumber(34, -10);
    UserData::SaveGrid();
    const std::string text = SettingsStore::I().GetString("GRID_DATA");
    // Thirteen characters reach exactly to the second cell, and the last eight cover the final two
    // cells and the closing brackets.
    EXPECT_EQ(text.substr(0, 13), "{\"Tiles\":[2,0");
    EXPECT_EQ(text.substr(text.size() - 8), ",0,-10]}");
    EXPECT_EQ(text.find(' '), std::string::npos);
}

TEST_F(UserDataTest, UnreadableGridTextsGiveAnEmptyBoardAndALogLine)
{
    // The rows cover broken or cut JSON, a wrong outer shape, and single entries that are
    // fractional, quoted or too large for 32 bits. The other cells in those last rows are 0, so
    // the board is empty whether one entry or the whole text is refused.
    const char* cases[] = {
        "not json",
        "{\"Tiles\":[1,3,5]}",
        "[0,0,0]",
        "{\"Tiles\":\"zero\"}",
        "{\"Other\":[]}",
        "{\"Tiles\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1.5]}",
        "{\"Tiles\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"2\"]}",
        "{\"Tiles\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,9999999999]}",
        "{\"Tiles\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}",
        "{\"Tiles\":[0,0,0",
    };
    for (const char* text : cases) {
        UserData::ForgetCache();
        SettingsStore::I().SetString("GRID_DATA", text);
        Log::Capture log;
        UserData::Init();
        EXPECT_TRUE(UserData::IsGridEmpty()) << text;
        EXPECT_TRUE(log.Contains("GRID_DATA")) << text;
        // Nothing is written back until the board itself changes.
        UserData::SaveGrid();
        EXPECT_EQ(SettingsStore::I().GetString("GRID_DATA"), text);
        // One changed cell is enough for the next save to replace the whole unreadable text.
        UserData::SetGridNumber(3, 4);
        UserData::SaveGrid();
        EXPECT_EQ(*UserData::Grid::Parse(SettingsStore::I().GetString("GRID_DATA")), *UserData::Grid::Parse(
            "{\"Tiles\":[0,0,0,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}")) << text;
    }
}

TEST_F(UserDataTest, ValidGridTextIsRestoredAndInitIsIdempotent)
{
    SettingsStore::I().SetString("GRID_DATA",
        "{\"Tiles\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2,4,8,-1,-10]}");
    UserData::Init();
    EXPECT_EQ(UserData::GetNumber(30), 2);
    EXPECT_EQ(UserData::GetNumber(33), -1);
    EXPECT_EQ(UserData::GetNumber(34), -10);
    // An index outside 0 to 34 reads as an empty cell, so callers may probe past the edge of the
    // list.
    EXPECT_EQ(UserData::GetNumber(-1), 0);
    EXPECT_EQ(UserData::GetNumber(35), 0);
    // The store is changed behind the loaded board. If the second Init read it again, cell 30
    // would become 0.
    SettingsStore::I().SetString("GRID_DATA", EMPTY_GRID_TEXT);
    UserData::Init();
    EXPECT_EQ(UserData::GetNumber(30), 2) << "a second Init changes nothing";
    EXPECT_FALSE(UserData::IsGridEmpty());
}

TEST_F(UserDataTest, ScoreRaisesTheBestOnlyAbove)
{
    SettingsStore::I().SetInt("BEST_SCORE", 50);
    // An equal score does not count as a new best: 50 leaves it, 51 raises it, and a later drop to
    // 10 keeps 51. Adding 5 then works on the current score, giving 15.
    UserData::SetScore(50);
    EXPECT_EQ(UserData::GetBestScore(), 50);
    UserData::SetScore(51);
    EXPECT_EQ(UserData::GetBestScore(), 51);
    EXPECT_FALSE(UserData::SetBestScore(51));
    UserData::SetScore(10);
    EXPECT_EQ(UserData::GetBestScore(), 51);
    UserData::AddScore(5);
    EXPECT_EQ(UserData::GetScore(), 15);
    EXPECT_EQ(SettingsStore::I().GetInt("CURR_SCORE"), 15);
}

TEST_F(UserDataTest, CoinsCashAndFreeCollectsNeverGoNegative)
{
    UserData::AddCoins(10);
    UserData::RemoveCoins(25);
    EXPECT_EQ(UserData::GetCoins(), 0);
    // The fallback of -5 tells a stored 0 apart from a key that was not written.
    EXPECT_EQ(SettingsStore::I().GetInt("COIN_NUMBER", -5), 0);
    UserData::SetUSD(-3);
    EXPECT_EQ(UserData::GetUSD(), 0);
    UserData::SetUSD(1234);
    EXPECT_EQ(SettingsStore::I().GetInt("USD_NUMBER"), 1234);
    // Starts from the default of 2, so the third removal meets 0 and must leave it there.
    UserData::RemoveFreeCollectNumber();
    UserData::RemoveFreeCollectNumber();
    UserData::RemoveFreeCollectNumber();
    EXPECT_EQ(UserData::GetFreeCollectNumber(), 0);
}

TEST_F(UserDataTest, ConsecutiveDaysCycle)
{
    struct Case {
        int stored;
        int expected;
    };
    // After day 7 the cycle starts again at 1. A stored 9 is out of range and counts as 0, so it
    // also leads to 1.
    for (const Case c : { Case { 7, 1 }, Case { 0, 1 }, Case { 3, 4 }, Case { 6, 7 }, Case { 9, 1 } }) {
        // Written raw without ForgetCache: the increase has to start from the stored number, or 3
        // would not lead to 4 after the row before it ended at 1.
        SettingsStore::I().SetInt("CONSECUTIVE_DAYS", c.stored);
        UserData::IncreaseConsecutiveDays();
        EXPECT_EQ(UserData::GetConsecutiveDays(), c.expected) << c.stored;
    }
}

TEST_F(UserDataTest, VibrationSwitch)
{
    // The vibration count belongs to the process, so it is cleared before the exact counts below.
    Device::ResetRecords();
    // A stored 5 reads as off, and switching must then give exactly 1 and not something computed
    // from the 5.
    SettingsStore::I().SetInt("WZ_VIBRATE", 5);
    EXPECT_FALSE(UserData::IsVibrateOn());
    UserData::SwitchVibrate();
    EXPECT_EQ(SettingsStore::I().GetInt("WZ_VIBRATE"), 1);
    EXPECT_TRUE(UserData::IsVibrateOn());
    EXPECT_EQ(Device::VibrationCount(), 1);
    UserData::SwitchVibrate();
    EXPECT_EQ(SettingsStore::I().GetInt("WZ_VIBRATE"), 0);
    EXPECT_EQ(Device::VibrationCount(), 1) << "switching off does not vibrate";
}

TEST_F(UserDataTest, TargetAdvancesAndResets)
{
    UserData::NextTargetIndex();
    EXPECT_EQ(UserData::GetTargetNumber(), 256);
    EXPECT_EQ(SettingsStore::I().GetInt("TARGET_INDEX"), 8);
    RestartProcess();
    EXPECT_EQ(UserData::GetTargetNumber(), 256);
    UserData::ResetTargetIndex();
    EXPECT_EQ(UserData::GetTargetNumber(), 128);
    // Shifting 1 by 40 is undefined for an int, so an index beyond 30 must not reach the shift.
    SettingsStore::I().SetInt("TARGET_INDEX", 40);
    UserData::ForgetCache();
    EXPECT_GT(UserData::GetTargetNumber(), 0) << "an absurd index pins instead of overflowing";
}

TEST_F(UserDataTest, LevelStartGridKeepsTheBottomThreeRowsAndSurvivesARestart)
{
    // Cells standing in for a full board: every cell holds its index + 1.
    std::vector<Tile*> pointers;
    for (int i = 0; i < 35; ++i) {
        // The vector holds plain pointers and does not own the tiles; the scene reset in TearDown
        // clears them up.
        Tile* t = GameObject::Create("cell")->AddComponent<Tile>();
        t->index = i;
        t->row = i / 5;
        t->col = i % 5;
        // Numbers repeat in tens, 2 up to 1024: cell 20 holds 2 << 0 = 2 and cell 34 holds 2 << 4
        // = 32. All are valid tile numbers, so none is refused when the board is read back.
        t->SetNumber(2 << (i % 10));
        pointers.push_back(t);
    }
    UserData::UpdateGird(pointers, true);
    UserData::UpdateInitGird(pointers, true);
    for (int i = 0; i < 35; ++i) {
        // Row is index / 5, so the kept cells from 20 onwards are rows 4 to 6; rows 0 to 3 are
        // saved as 0.
        EXPECT_EQ(UserData::GetInitNumber(i), i >= 20 ? (2 << (i % 10)) : 0) << i;
    }
    // After this the current board must match the level-start board, and the restart shows that it
    // was saved.
    UserData::ResetGrid();
    RestartProcess();
    for (int i = 0; i < 35; ++i) {
        EXPECT_EQ(UserData::GetNumber(i), i >= 20 ? (2 << (i % 10)) : 0) << i;
    }

    UserData::ClearCurrGrid();
    RestartProcess();
    EXPECT_TRUE(UserData::IsGridEmpty());
    EXPECT_EQ(UserData::GetInitNumber(34), 2 << 4) << "clearing the current board leaves the level-start board";
    // Unlike ClearCurrGrid, this also empties the level-start board.
    UserData::ClearGrid();
    RestartProcess();
    EXPECT_EQ(UserData::GetInitNumber(34), 0);
}
