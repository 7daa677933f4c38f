#include "tests/core/BoardFixture.h"

#include "core/ComboHandler.h"
#include "core/UILevelClear.h"
#include "core/UIOrder.h"
#include "platform/runtime/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

class BoardPlayTest : public BoardFixture {
protected:
    // Taps the column (press and release on the top row's cell): the block goes there and drops.
    void DropInto(int col)
    {
        const Vector2 p = ScreenOf(0, col);
        Press(p);
        Release(p);
    }
    // Drops the current block into `col` and waits until the next block is under control.
    bool PlayInto(int col, float maxSeconds = 30)
    {
        DropInto(col);
        return StepUntil([&] { return Board().m_canControl && !Board().m_fastDown && Board().m_currRow == 0 && !Board().IsMerging(); }, maxSeconds);
    }
};

class BoardTimingTest : public BoardPlayTest { };

} // namespace

TEST_F(BoardPlayTest, EachSpawnIsThePreviewedNumber)
{
    StartPlay();
    EXPECT_EQ(Number(0, 2), 2) << "the first block of a board is a 2";
    for (int i = 0; i < 6; ++i) {
        const int previewed = Board().GetNextNumber();
        ASSERT_TRUE(previewed == 2 || previewed == 4 || previewed == 8 || previewed == 16) << previewed;
        ASSERT_TRUE(PlayInto(i % 5));
        if (LevelManager::I()->IsState(GameState::GameOver)) {
            break;
        }
        EXPECT_EQ(Board().numberData, previewed) << "block " << i + 2;
        EXPECT_EQ(Number(0, 2), previewed);
        EXPECT_EQ(Board().GetLiveLoopRuns(), 1) << "exactly one run of the falling loop is alive";
    }
}

TEST_F(BoardTimingTest, FallsSixStepsInThreeSixSecondsOrAboutPointOneFiveDropped)
{
    // Phones run at 60, 120 or more frames a second; a step is 0.6 s at every rate. A dropped block
    // falls a row every 0.024 s, which only a fine frame time resolves (at 60 Hz a row takes two
    // frames), so the drop is timed at 240 Hz.
    struct Case {
        int hz;
        bool drop;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        { 60, false, 3.6, 0.5 / 60 },
        { 120, false, 3.6, 0.5 / 120 },
        { 240, false, 3.6, 0.5 / 240 },
        { 240, true, 0.15, 0.015 },
    };
    for (const Case& c : cases) {
        m_frameTime = 1.f / static_cast<float>(c.hz);
        RestartProcess();
        StartPlay();
        const double spawnedAt = Clock::GameTime();
        if (c.drop) {
            m_engine->QueuePointerDown(ScreenOf(0, 2));
            m_engine->QueuePointerUp(ScreenOf(0, 2));
        }
        std::vector<double> steps;
        int row = Board().m_currRow;
        ASSERT_TRUE(StepUntil([&] {
            if (Board().m_currRow != row) {
                row = Board().m_currRow;
                steps.push_back(Clock::GameTime() - spawnedAt);
            }
            return row == 6;
        }, 10)) << c.hz << " Hz";
        EXPECT_EQ(steps.size(), 6u) << c.hz << " Hz: one row per step";
        EXPECT_NEAR(Clock::GameTime() - spawnedAt, c.expected, c.tolerance) << c.hz << " Hz, " << (c.drop ? "dropped" : "falling");
        if (!c.drop) {
            for (size_t i = 0; i < steps.size(); ++i) {
                EXPECT_NEAR(steps[i], 0.6 * double(i + 1), c.tolerance) << c.hz << " Hz, step " << i + 1;
            }
        }
        EXPECT_EQ(Number(6, 2), 2) << c.hz << " Hz";
    }
}

TEST_F(BoardPlayTest, SteeringFollowsTheFingerButNeverJumpsABlock)
{
    struct Case {
        const char* name;
        std::array<int, 5> topRow;
        std::vector<int> dragColumns;
        int expectedCol;
    };
    const std::vector<Case> cases = {
        { "free row", { 0, 0, 0, 0, 0 }, { 4 }, 4 },
        { "left then right", { 0, 0, 0, 0, 0 }, { 0, 3 }, 3 },
        { "blocked on the way", { 0, 0, 0, 8, 0 }, { 4 }, 2 },
        { "blocked then reachable", { 0, 0, 0, 8, 0 }, { 4, 1 }, 1 },
        { "next to a block", { 16, 0, 0, 0, 0 }, { 0 }, 2 },
        { "past a block on the left", { 0, 4, 0, 0, 0 }, { 0 }, 2 },
    };
    for (const Case& c : cases) {
        SaveBoard({ c.topRow, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 },
            { 2, 4, 8, 16, 32 } });
        StartPlay();
        Press(ScreenOf(0, 2));
        for (int col : c.dragColumns) {
            MoveTo(ScreenOf(0, col));
        }
        EXPECT_EQ(Board().m_currCol, c.expectedCol) << c.name;
        EXPECT_EQ(Number(0, c.expectedCol), 2) << c.name;
        EXPECT_FALSE(Board().m_fastDown) << c.name << ": nothing drops while the finger is down";
        Release(ScreenOf(0, c.dragColumns.back()));
        EXPECT_TRUE(Board().m_fastDown) << c.name << ": the release drops";
        RestartProcess();
    }
}

TEST_F(BoardPlayTest, HalfwayBetweenTwoColumnsPicksTheLeftOne)
{
    StartPlay();
    const float left = ScreenOf(0, 0).x;
    const float right = ScreenOf(0, 1).x;
    EXPECT_EQ(Board().GetClosestCol((left + right) / 2), 0);
    EXPECT_EQ(Board().GetClosestCol((left + right) / 2 + 1), 1);
    EXPECT_EQ(Board().GetClosestCol(-1000), 0);
    EXPECT_EQ(Board().GetClosestCol(5000), 4);
}

TEST_F(BoardPlayTest, ALandedBlockFoldsEveryEqualNeighbourAtOnce)
{
    struct Case {
        const char* name;
        std::vector<std::array<int, 5>> rows; // bottom rows of the saved board
        int dropCol;
        std::vector<std::pair<int, int>> expect; // (index, number) after everything settled
        int scoreGain;
        int magicDelta;
    };
    const std::vector<Case> cases = {
        { "left and right", { { 2, 0, 2, 0, 0 } }, 1, { { 31, 8 }, { 30, 0 }, { 32, 0 } }, 3, 0 },
        { "left, right and below", { { 0, 2, 0, 2, 0 }, { 0, 0, 2, 0, 0 } }, 2, { { 32, 16 }, { 26, 0 }, { 28, 0 }, { 27, 0 } }, 4, 0 },
        { "below only, then the result falls", { { 0, 0, 0, 0, 0 }, { 0, 2, 0, 0, 0 } }, 1, { { 31, 4 }, { 26, 0 } }, 2, 0 },
        { "unequal neighbours stay", { { 4, 0, 8, 0, 0 } }, 1, { { 30, 4 }, { 31, 2 }, { 32, 8 } }, 0, 0 },
        { "magic tile and an equal one", { { -10, 0, 2, 0, 0 } }, 1, { { 31, 8 }, { 30, 0 }, { 32, 0 } }, 3, -1 },
        { "magic tile alone", { { 0, 0, -10, 0, 0 } }, 1, { { 31, 4 }, { 32, 0 } }, 2, -1 },
    };
    for (const Case& c : cases) {
        std::vector<std::array<int, 5>> rows(7 - c.rows.size(), { 0, 0, 0, 0, 0 });
        rows.insert(rows.end(), c.rows.begin(), c.rows.end());
        SaveBoard(rows);
        StartPlay();
        const int score = UserData::GetScore();
        const int magic = Board().GetMagicTileCount();
        ASSERT_TRUE(PlayInto(c.dropCol)) << c.name;
        for (const auto& [index, number] : c.expect) {
            EXPECT_EQ(Number(index / 5, index % 5), number) << c.name << " at index " << index;
        }
        EXPECT_EQ(UserData::GetScore() - score, c.scoreGain) << c.name;
        EXPECT_EQ(Board().GetMagicTileCount() - magic, c.magicDelta) << c.name;
        RestartProcess();
    }
}

TEST_F(BoardPlayTest, ChainsResolveAcrossColumnsNewestStampFirst)
{
    // Column 0 holds 8, 2, 8 from the bottom; column 1 a 4. The 2 dropped into column 1 lands
    // beside column 0's 2: that merge empties column 0's middle cell, the 8 above falls onto the 8
    // below, and the cell that received it (renewed by the gravity pass) is the newest candidate.
    SaveBoard({ { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 8, 0, 0, 0, 0 },
        { 2, 0, 0, 0, 0 }, { 8, 4, 0, 0, 0 } });
    StartPlay();
    ASSERT_TRUE(PlayInto(1));
    // The 2 and 2 make a 4 that merges with the 4 below into an 8; column 0's newest cell (row 5)
    // merges first, with the 8 below only, into a 16 that falls to the bottom. Had the older bottom
    // cell gone first it would have taken both the 8 above and the 8 beside it, making a 32.
    EXPECT_EQ(Number(6, 0), 16);
    EXPECT_EQ(Number(6, 1), 8);
    EXPECT_EQ(Number(5, 0), 0);
    EXPECT_EQ(Number(5, 1), 0);
    EXPECT_EQ(UserData::GetScore(), 2 + 3 + 4);
}

TEST_F(BoardPlayTest, OneBlockCanMergeAWholeFullBoard)
{
    // Numbers as powers of two (n stands for 2^n). The 2 in the spawn cell runs down the middle
    // column to 128, which folds both 128s beside it at once; then column 1's new bottom block eats
    // column 0 from the bottom and the rest of its own column, and column 3 does the same with
    // column 4: 31 merges, and only the two 2^22 and the 512 are left.
    const int exponents[7][5] = {
        { 16, 21, 0, 21, 16 },
        { 15, 20, 1, 20, 15 },
        { 14, 19, 2, 19, 14 },
        { 13, 18, 3, 18, 13 },
        { 12, 17, 4, 17, 12 },
        { 11, 10, 5, 10, 11 },
        { 10, 7, 6, 7, 10 },
    };
    std::vector<std::array<int, 5>> rows;
    for (const auto& row : exponents) {
        std::array<int, 5> numbers {};
        for (int col = 0; col < 5; ++col) {
            numbers[static_cast<size_t>(col)] = row[col] == 0 ? 0 : 1 << row[col];
        }
        rows.push_back(numbers);
    }
    SaveBoard(rows);
    SettingsStore::I().SetInt("TARGET_INDEX", 23);
    StartPlay();
    int mostMerges = 0;
    DropInto(2);
    ASSERT_TRUE(StepUntil([&] {
        mostMerges = std::max(mostMerges, Board().GetCombo());
        return Board().m_canControl && !Board().m_fastDown && Board().m_currRow == 0 && !Board().IsMerging();
    }, 60));
    EXPECT_EQ(mostMerges, 31);
    EXPECT_EQ(UserData::GetScore(), (2 + 3 + 4 + 5 + 6 + 7) + 9 + 2 * (11 + 12 + 13 + 14 + 15 + 16 + 17 + 18 + 19 + 20 + 21 + 22));
    for (int i = 5; i < 35; ++i) {
        const int expected = i == 31 || i == 33 ? 1 << 22 : i == 32 ? 512 : 0;
        EXPECT_EQ(Number(i / 5, i % 5), expected) << "index " << i;
    }
    EXPECT_TRUE(LevelManager::I()->IsState(GameState::Playing));
    EXPECT_EQ(Board().GetLiveLoopRuns(), 1);
}

TEST_F(BoardPlayTest, ChainCandidateOrderByStamp)
{
    StartPlay();
    struct Case {
        const char* name;
        std::array<int64_t, 3> ticks; // rows 4, 5, 6
        int expectedRow;
    };
    const Case cases[] = {
        { "all equal keeps the top first", { 0, 0, 0 }, 4 },
        { "bottom renewed goes first", { 0, 0, 9 }, 6 },
        { "middle renewed goes first", { 0, 9, 0 }, 5 },
        { "two renewed, the newer wins", { 5, 9, 0 }, 5 },
    };
    for (const Case& c : cases) {
        for (int row = 4; row <= 6; ++row) {
            Cell(row, 4).SetNumber(8);
            Cell(row, 4).m_tick = c.ticks[static_cast<size_t>(row - 4)];
        }
        const Tile* candidate = Board().GetAvailabeTileByCol(4);
        ASSERT_NE(candidate, nullptr) << c.name;
        EXPECT_EQ(candidate->row, c.expectedRow) << c.name;
    }
    for (int row = 0; row < 7; ++row) {
        Cell(row, 3).SetNumber(0);
    }
    EXPECT_EQ(Board().GetAvailabeTileByCol(3), nullptr);
}
