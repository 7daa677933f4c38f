/*
 * Starts play without saving a board first and checks the opening state, from the first block to
 * the preview tile.
 */
#include "tests/core/BoardFixture.h"

namespace {
class BoardSpawnTest : public BoardFixture { };
} // namespace

TEST_F(BoardSpawnTest, FreshBoardStartsWithATwoAndShowsTheNextBlock)
{
    StartPlay();
    EXPECT_EQ(LevelManager::I()->GetState(), GameState::Playing);
    EXPECT_EQ(Number(0, 2), 2);
    EXPECT_EQ(Board().m_currRow, 0);
    EXPECT_EQ(Board().m_currCol, 2);
    // Read once, so the range check and the preview tile are held against the same number.
    const int next = Board().GetNextNumber();
    EXPECT_TRUE(next == 2 || next == 4 || next == 8 || next == 16) << next;
    EXPECT_EQ(Board().m_nextTile->GetNumber(), next);
    EXPECT_EQ(Board().GetLiveLoopRuns(), 1);
    EXPECT_EQ(Board().m_targetNumberHandler->GetTargetNumber(), 128);
}
