/*
 * Plays games on the headless engine and checks the board's flow: merge chains and combos,
 * clearing a level, ending a game, pausing, reloading and restarting. A typical test writes a
 * saved board, starts play, drops the falling block with a press and a release, then steps frames
 * until the board reaches a state. Saved data, the cash configuration and the board hooks belong
 * to the whole process, so boards are saved before play starts, and loops that play one game per
 * case restart the process after each. Where a passing state matters, it is sampled inside the
 * stepping predicate.
 */
#include "tests/core/BoardFixture.h"

#include "core/ComboHandler.h"
#include "core/UILevelClear.h"
#include "core/UIOrder.h"
#include "core/CameraController.h"
#include "core/TilePickup.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/runtime/Log.h"

namespace {

class BoardFlowTest : public BoardFixture {
protected:
    // The press steers the falling block to the column and the release at the same point lets it
    // drop. Each of them steps one frame.
    void DropInto(int col)
    {
        const Vector2 p = ScreenOf(0, col);
        Press(p);
        Release(p);
    }
    // True once the chain is over and the next block waits in the top row. It also holds before a
    // drop, so a wait for it has to come after DropInto, whose release has already started the
    // fall.
    bool Settled()
    {
        return Board().m_canControl && !Board().m_fastDown && Board().m_currRow == 0 && !Board().IsMerging();
    }
};

// 4 and 2 in column 1 above a 4: the 2 lands on the 2 (one merge), the 4 falls onto the 4 (two).
const std::vector<std::array<int, 5>> TWO_MERGES = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 2, 0, 0, 0 }, { 0, 4, 0, 0, 0 } };
// Three merges: 2+2, then 4+4, then 8+8.
const std::vector<std::array<int, 5>> THREE_MERGES = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0 }, { 0, 2, 0, 0, 0 }, { 0, 4, 0, 0, 0 }, { 0, 8, 0, 0, 0 } };

} // namespace

TEST_F(BoardFlowTest, CombosCountWithTheCashFeatureOffAndOn)
{
    struct Case {
        const char* name;
        std::vector<std::array<int, 5>> board;
        bool cashOn;
        int merges;
        bool comboShown;
    };
    // The same two merges show a combo only with cash on; with cash off it takes a third merge.
    const std::vector<Case> cases = {
        { "two merges, cash off", TWO_MERGES, false, 2, false },
        { "two merges, cash on", TWO_MERGES, true, 2, true },
        { "three merges, cash off", THREE_MERGES, false, 3, true },
    };
    for (const Case& c : cases) {
        SaveBoard(c.board);
        if (c.cashOn) {
            // Code 0 switches the cash feature on. The restart at the end of the loop clears it
            // again for the next case.
            QuillonPPCardHandler::SetConfigCode(0);
        }
        StartPlay();
        bool shown = false;
        int mostMerges = 0;
        DropInto(1);
        // The combo count and caption may be gone by the time the board settles, so both are
        // recorded on every frame on the way there.
        ASSERT_TRUE(StepUntil([&] {
            shown = shown || Board().m_comboHandler->IsShowing();
            mostMerges = std::max(mostMerges, Board().GetCombo());
            return Settled();
        })) << c.name;
        EXPECT_EQ(mostMerges, c.merges) << c.name;
        EXPECT_EQ(shown, c.comboShown) << c.name;
        const auto& raised = UIPPAdd::RaisedEvents();
        const bool mergeRaised = std::find(raised.begin(), raised.end(), "Merge") != raised.end();
        EXPECT_EQ(mergeRaised, c.cashOn && c.comboShown) << c.name << ": the Merge reward follows a combo only with cash on";
        // The data folder survives, but the raised events and the cash configuration are cleared.
        // Otherwise the Merge event of the cash-on case would still be found in the cash-off case
        // after it.
        RestartProcess();
    }
}

TEST_F(BoardFlowTest, RealComboTable)
{
    StartPlay();
    struct Case {
        int merges;
        bool cashOn;
        int real;
    };
    // In these rows the result is the merges less 2 with cash off and less 1 with cash on, and it
    // does not go below 0: three merges give 1 with cash off, five give 4 with cash on.
    for (const Case c : { Case { 0, false, 0 }, Case { 1, false, 0 }, Case { 2, false, 0 }, Case { 3, false, 1 }, Case { 2, true, 1 },
             Case { 1, true, 0 }, Case { 5, true, 4 } }) {
        if (c.cashOn) {
            QuillonPPCardHandler::SetConfigCode(0);
        } else {
            QuillonPPCardHandler::ClearConfig();
        }
        Board().m_combo = c.merges;
        EXPECT_EQ(Board().GetRealCombo(), c.real) << c.merges << (c.cashOn ? " cash on" : " cash off");
    }
    QuillonPPCardHandler::SetConfigCode(3);
    EXPECT_FALSE(QuillonPPCardHandler::IsPPEnabled()) << "a configuration with another code keeps the feature off";
}

TEST_F(BoardFlowTest, LevelClearAtTheTargetOrAboveSavesTheBottomRowsAndAdvances)
{
    struct Case {
        const char* name;
        int rightOfWinner;
        int winning;
    };
    // The chain runs 2+2, 4+4, 8+8, 16+16, 32+32 and reaches 64 in the bottom row. With one 64
    // beside it the result is 128; with a 64 on both sides all three fold into 256, which passes
    // the target in one go.
    for (const Case c : { Case { "exactly the target", 0, 128 }, Case { "above the target", 64, 256 } }) {
        // A 2 dropped into column 1 doubles down the column to 64, which folds the 64 beside it
        // (and the one on its other side, if any).
        SaveBoard({ { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 2, 0, 0, 0 }, { 0, 4, 0, 0, 0 }, { 0, 8, 0, 0, 0 },
            { 0, 16, 0, 0, 0 }, { 64, 32, c.rightOfWinner, 16, 8 } });
        // The first case moves the stored target on to 256 and the restart keeps it. Without this
        // reset, 256 would be exactly the target in the second case, not above it.
        UserData::ResetTargetIndex();
        StartPlay();
        DropInto(1);
        ASSERT_TRUE(StepUntil([&] { return Board().m_levelClearUI->IsShowing(); })) << c.name;
        EXPECT_EQ(Board().m_levelClearUI->m_orderTile->GetNumber(), c.winning) << c.name;
        // The scene reloads for the next level.
        LevelManager* before = LevelManager::I();
        // A different LevelManager shows that the scene was reloaded. The null test covers frames
        // on which there is none.
        ASSERT_TRUE(StepUntil([&] { return LevelManager::I() && LevelManager::I() != before; })) << c.name;
        EXPECT_EQ(UserData::GetTargetIndex(), 8) << c.name << ": the next target follows the old one";
        EXPECT_EQ(UserData::GetTargetNumber(), 256) << c.name;
        // The level-start board: rows 4 to 6 of the cleared board, without the winning block.
        int kept = 0;
        // The index is row times 5 plus column, so everything below 20 is rows 0 to 3, which must
        // be empty.
        for (int i = 0; i < 35; ++i) {
            const int n = UserData::GetNumber(i);
            if (i < 20) {
                EXPECT_EQ(n, 0) << c.name << " index " << i;
            }
            EXPECT_NE(n, c.winning) << c.name << ": the winning block is not carried over";
            kept += n != 0;
        }
        // Guards against a board that was wiped entirely, which would satisfy the checks in the
        // loop.
        EXPECT_GT(kept, 0) << c.name;
        // The next scene is already loaded, so play is started directly; StartPlay would load it
        // once more.
        Flow().StartGame();
        ASSERT_TRUE(StepUntil([&] { return Board().m_orderUI->IsShowing(); })) << c.name;
        EXPECT_EQ(Board().m_orderUI->m_orderTile->GetNumber(), 256) << c.name << ": the next intro shows the new target";
        ASSERT_TRUE(StepUntil([&] { return !Board().m_isFirstInit; })) << c.name;
        EXPECT_EQ(Board().m_targetNumberHandler->GetTargetNumber(), 256) << c.name;
        for (int i = 20; i < 35; ++i) {
            EXPECT_EQ(Number(i / 5, i % 5), UserData::GetNumber(i)) << c.name << " index " << i;
        }
        RestartProcess();
    }
}

TEST_F(BoardFlowTest, GameOverWhenTheSpawnCellStaysBlocked)
{
    // Column 2, where blocks appear, is full below the top row. The first block is a 2 and meets a
    // 4, so it can neither fall nor merge.
    SaveBoard({ { 0, 0, 0, 0, 0 }, { 0, 0, 4, 0, 0 }, { 0, 0, 8, 0, 0 }, { 0, 0, 4, 0, 0 }, { 0, 0, 8, 0, 0 },
        { 0, 0, 4, 0, 0 }, { 0, 0, 8, 0, 0 } });
    // A score other than 0 is needed for the later check to show that the game over reset it.
    UserData::SetScore(77);
    const int games = LevelManager::GameCount();
    Log::Capture log;
    StartPlay();
    // Nothing is pressed, so the block sits in its cell until its step runs out.
    ASSERT_TRUE(StepUntil([&] { return LevelManager::I()->IsState(GameState::GameOver); }, 5));
    EXPECT_EQ(LevelManager::GameCount(), games + 1);
    EXPECT_TRUE(log.Contains("EndGame"));
    EXPECT_TRUE(UserData::IsGridEmpty()) << "the current board is cleared at once";
    // Score, target and level-start board are checked only after these 40 frames, two thirds of a
    // second; the current board had to be empty at once.
    Frames(40);
    EXPECT_EQ(UserData::GetScore(), 0);
    EXPECT_EQ(UserData::GetTargetNumber(), 128);
    for (int i = 0; i < 35; ++i) {
        EXPECT_EQ(UserData::GetInitNumber(i), 0);
    }
    EXPECT_EQ(Board().GetLiveLoopRuns(), 0) << "the loop stops";
}

TEST_F(BoardFlowTest, SteeringOutOfABlockedSpawnCellAvoidsGameOver)
{
    SaveBoard({ { 0, 0, 0, 0, 0 }, { 0, 0, 4, 0, 0 }, { 0, 0, 8, 0, 0 }, { 0, 0, 4, 0, 0 }, { 0, 0, 8, 0, 0 },
        { 0, 0, 4, 0, 0 }, { 0, 0, 8, 0, 0 } });
    StartPlay();
    // The same blocked board, but the block is moved to the empty column 0 before its step ends.
    // It falls to row 6 and stays a 2, having no neighbour to merge with.
    DropInto(0);
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 10));
    EXPECT_TRUE(LevelManager::I()->IsState(GameState::Playing));
    EXPECT_EQ(Number(6, 0), 2);
}

TEST_F(BoardFlowTest, PauseAndModalPagesStopTheTimerWhereItWas)
{
    struct Case {
        const char* name;
        bool modal;
    };
    for (const Case c : { Case { "cash popup pause", false }, Case { "modal page", true } }) {
        bool modalOpen = false;
        // The hook refers to a variable of this loop pass, so it must not outlive it.
        // RestartProcess clears the hook while the variable still exists.
        BoardHooks::haveModalNode = [&] { return modalOpen; };
        StartPlay();
        Frames(18); // 0.3 s of the 0.6 s step
        Press(ScreenOf(0, 2));
        if (c.modal) {
            modalOpen = true;
        } else {
            Board().Pause();
        }
        // Two seconds would be enough for more than three steps of 0.6 s if the timer were still
        // running.
        Frames(120);
        EXPECT_EQ(Board().m_currRow, 0) << c.name;
        EXPECT_EQ(Number(0, 2), 2) << c.name;
        // The finger that was down no longer steers, and its release does not drop.
        MoveTo(ScreenOf(0, 4));
        if (c.modal) {
            modalOpen = false;
        } else {
            Board().Resume();
        }
        // This finger went down before the pause, so after resuming neither its move nor its
        // release may affect the block, which stays in column 2.
        MoveTo(ScreenOf(0, 0));
        EXPECT_EQ(Board().m_currCol, 2) << c.name;
        Release(ScreenOf(0, 0));
        EXPECT_FALSE(Board().m_fastDown) << c.name;
        // The step resumes with what was left of it, not a fresh one.
        const double resumedAt = Clock::GameTime();
        ASSERT_TRUE(StepUntil([&] { return Board().m_currRow == 1; }, 2)) << c.name;
        // About 0.3 s of the step was used before the pause, so about 0.3 s remains. The limit of
        // 0.45 s lies midway between that and a fresh 0.6 s.
        EXPECT_LT(Clock::GameTime() - resumedAt, 0.45) << c.name;
        // The next press works normally.
        Press(ScreenOf(1, 4));
        EXPECT_EQ(Board().m_currCol, 4) << c.name;
        RestartProcess();
    }
    BoardHooks::haveModalNode = nullptr;
}

TEST_F(BoardFlowTest, ProgressSurvivesARestartOfTheProcess)
{
    SaveBoard({ { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 },
        { 0, 0, 0, 0, 0 }, { 2, 0, 16, 0, 8 } });
    StartPlay();
    DropInto(1);
    ASSERT_TRUE(StepUntil([&] { return Settled(); }));
    std::array<int, 35> before {};
    for (int i = 0; i < 35; ++i) {
        before[static_cast<size_t>(i)] = Number(i / 5, i % 5);
    }
    // The falling block itself is not part of the saved board.
    before[2] = 0;
    const int score = UserData::GetScore();
    // The restart drops cached user data as well, so the values compared from here on have been
    // read back from the data folder.
    RestartProcess();
    EXPECT_EQ(UserData::GetScore(), score);
    StartPlay();
    // Row 0 is left out because the new game's falling block is there.
    for (int i = 5; i < 35; ++i) {
        EXPECT_EQ(Number(i / 5, i % 5), before[static_cast<size_t>(i)]) << "index " << i;
    }
    // The 2 dropped beside the 2 in the corner folds it into its own cell: column 1 holds the 4
    // and column 0 is empty.
    EXPECT_EQ(Number(6, 1), 4) << "the merge of the first game is on the board";
    EXPECT_EQ(Number(6, 0), 0);
}

TEST_F(BoardFlowTest, MagicTileAndPickupSpawnsNeverStopTheBoard)
{
    SaveBoard({ { 0, 0, 0, 0, 0 }, { 4, 0, 0, 0, 0 }, { 8, 0, 0, 0, 0 }, { 4, 0, 0, 0, 0 }, { 8, 0, 0, 0, 0 },
        { 4, 0, 0, 0, 0 }, { 8, 0, 0, 0, 0 } });
    StartPlay();
    struct Case {
        const char* name;
        bool pickup;
        int column;
        int expectedRow; // -1: nothing placed
    };
    // The cases run in order on one board, so tiles placed earlier remain, apart from the top of
    // column 0, which is set anew each time. Column -1 means column 0 for a magic tile, which
    // lands in row 0 as the rest is full, whereas a pickup for column -1 is not placed at all.
    const Case cases[] = {
        { "magic into a free column", false, 3, 6 },
        { "magic into column -1 goes to column 0", false, -1, 0 },
        { "magic into a full column", false, 0, -1 },
        { "pickup into column -1", true, -1, -1 },
        { "pickup into a free column", true, 4, 6 },
    };
    for (const Case& c : cases) {
        // Column 0 is full apart from row 0; fill it for the full-column case.
        Cell(0, 0).SetNumber(c.name == std::string("magic into a full column") ? 16 : 0);
        // Both spawns take their column from the last merge; setting it by hand avoids having to
        // play one.
        Board().m_lastMergeCol = c.column;
        const int magic = Board().GetMagicTileCount();
        const size_t pickups = Board().GetPickups().size();
        if (c.pickup) {
            Board().SpawnPickupTile();
        } else {
            Board().SpawnMagicTile();
        }
        ASSERT_TRUE(StepUntil([&] { return !Board().IsMerging(); }, 2)) << c.name << ": the merging flag is always released";
        const int col = std::max(c.column, 0);
        if (c.expectedRow < 0) {
            EXPECT_EQ(Board().GetMagicTileCount(), magic) << c.name;
            EXPECT_EQ(Board().GetPickups().size(), pickups) << c.name;
        } else if (c.pickup) {
            ASSERT_TRUE(Cell(c.expectedRow, col).HasPickup()) << c.name;
            // The pickup covers its cell: the cell's rectangle size, whatever size it had before.
            TilePickup& pickup = *Cell(c.expectedRow, col).GetPickup();
            // A deliberately wrong size, so the match below can only come from SetOwned giving the
            // pickup its cell's size.
            pickup.GetComponent<RectTransform>()->SetSizeDelta({ 7, 9 });
            pickup.SetOwned(&Cell(c.expectedRow, col));
            Frames(1);
            const Vector2 cellSize = Cell(c.expectedRow, col).GetComponent<RectTransform>()->GetSize();
            const Vector2 pickupSize = pickup.GetComponent<RectTransform>()->GetSize();
            // Without a real cell size, two sizes near zero would match and prove nothing.
            EXPECT_GT(cellSize.x, 20) << c.name;
            EXPECT_NEAR(pickupSize.x, cellSize.x, 0.5f) << c.name;
            EXPECT_NEAR(pickupSize.y, cellSize.y, 0.5f) << c.name;
            EXPECT_NEAR(pickup.GetTransform().GetPosition().x, Cell(c.expectedRow, col).GetTransform().GetPosition().x, 0.5f);
        } else {
            EXPECT_EQ(Number(c.expectedRow, col), -10) << c.name;
            EXPECT_EQ(Board().GetMagicTileCount(), magic + 1) << c.name;
        }
    }
}

TEST_F(BoardFlowTest, CashOnPlacesAMagicTileAfterFiveQuietBlocks)
{
    QuillonPPCardHandler::SetConfigCode(0);
    StartPlay();
    // Five blocks into distinct columns never meet an equal neighbour on an empty board... unless
    // the random next numbers match; the seed is fixed, so this walk is repeatable.
    int placed = -1;
    for (int block = 0; block < 12 && placed < 0; ++block) {
        DropInto(block % 5);
        // A game over also ends the wait, because the board would not settle after one and the
        // assertion would fail at the time limit.
        ASSERT_TRUE(StepUntil([&] { return Settled() || LevelManager::I()->IsState(GameState::GameOver); }));
        for (int i = 0; i < 35; ++i) {
            if (Number(i / 5, i % 5) == -10) {
                // Counts blocks from one, so a tile found after the fifth drop gives 5, the least
                // the test accepts.
                placed = block + 1;
            }
        }
    }
    ASSERT_GT(placed, 0) << "a magic tile was placed";
    EXPECT_GE(placed, 5) << "not before five blocks";
    EXPECT_EQ(Board().GetMagicTileCount(), 1);
}

// RELOAD from the pause page rebuilds the board saved at the last spawn; the points of the chain it
// throws away go with it, or pausing and reloading would farm them. Points of a board that was
// saved (the next spawn) stay.
TEST_F(BoardFlowTest, AReloadGivesBackThePointsOfTheBoardItThrowsAway)
{
    // The score is set before SaveBoard, which initialises the user data itself, so that has to be
    // done here first.
    UserData::Init();
    UserData::SetScore(100);
    SaveBoard(THREE_MERGES);
    StartPlay();
    DropInto(1);
    // Stops as soon as the first merge has paid its points, while the rest of the chain is still
    // to come.
    ASSERT_TRUE(StepUntil([&] { return UserData::GetScore() > 100; }));
    ASSERT_TRUE(Board().IsMerging()) << "mid-chain";
    LevelManager* before = LevelManager::I();
    Flow().Load();
    ASSERT_TRUE(StepUntil([&] { return LevelManager::I() && LevelManager::I() != before; }));
    EXPECT_EQ(UserData::GetScore(), 100) << "the score goes back with the board";
    Flow().StartGame();
    ASSERT_TRUE(StepUntil([&] { return !Board().m_isFirstInit; }));
    // The untouched 2 and 8 show that the board from before the drop came back, with none of the
    // chain applied.
    EXPECT_EQ(Number(4, 1), 2);
    EXPECT_EQ(Number(6, 1), 8);

    DropInto(1);
    // This time the wait lasts until the next block has spawned, which saves the board, so the
    // reload below must keep the points.
    ASSERT_TRUE(StepUntil([&] { return UserData::GetScore() > 100 && Settled(); }));
    const int earned = UserData::GetScore();
    before = LevelManager::I();
    Flow().Load();
    ASSERT_TRUE(StepUntil([&] { return LevelManager::I() && LevelManager::I() != before; }));
    EXPECT_EQ(UserData::GetScore(), earned) << "a saved board keeps its points";
}

// A follow target pulls the camera along in all three axes, depth included.
TEST_F(BoardFlowTest, TheCameraFollowsItsTargetInDepthToo)
{
    StartPlay();
    Camera camera;
    camera.position = { 0, 0, -10 };
    GameObject* target = GameObject::Create("Target");
    target->GetTransform().SetPosition({ 30, -20, -4 });
    auto* follow = GameObject::Create("CameraRig")->AddComponent<CameraController>();
    follow->SetCamera(&camera);
    follow->playerTransform = target;
    // The camera eases towards its target: 90 frames, 1.5 s, let it come within a hundredth on
    // each axis.
    Frames(90);
    EXPECT_NEAR(camera.position.x, 30, 0.01f);
    EXPECT_NEAR(camera.position.y, -20, 0.01f);
    EXPECT_NEAR(camera.position.z, -4, 0.01f);
    // The controller holds a pointer to the camera on this function's stack, so it is destroyed
    // before the camera goes out of scope.
    GameObject::DestroyImmediate(&follow->GetGameObject());
}
