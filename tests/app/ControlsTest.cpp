// The whole control set as a desktop window receives it: events pushed into SDL's own event queue
// (keys, mouse buttons and motion, touch fingers) reach the falling block through the engine's event
// pump, exactly as the X server's events do in a real window.
#include <SDL.h>

#include <array>
#include <vector>

#include "tests/app/GameEngineFixture.h"
#include "core/GameBroadManager.h"
#include "core/LevelManager.h"
#include "core/Tile.h"
#include "cash/UIWinPP.h"
#include "core/UILevelClear.h"
#include "platform/render/Renderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIHandler.h"
#include "ui/UIHud.h"
#include "ui/UIPause.h"

namespace {

// The engine is started at this size, and PushMouse and PushFinger use it to convert positions, so
// the two must agree.
constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

// Tests push raw SDL events, step the engine so that it pumps them, then read the board's column
// and drop flag. Nothing reaches the block until a frame is stepped.
class Controls : public GameEngineFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // SDL's queue is shared by the whole process, so events left by an earlier test would
        // otherwise steer this one's block.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        StartEngine(WIDTH, HEIGHT);
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        GameEngineFixture::TearDown();
        // Balances the SDL_InitSubSystem call in SetUp, since SDL counts references to each
        // subsystem.
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Rows top (row 0) to bottom, saved before the scene builds its board.
    static void SaveBoard(const std::vector<std::array<int, 5>>& rows)
    {
        UserData::Init();
        const int firstRow = 7 - static_cast<int>(rows.size());
        // Clears all 35 cells first, so that nothing from an older grid stays above a short list.
        for (int i = 0; i < 35; ++i) {
            UserData::SetGridNumber(i, 0);
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 5; ++c) {
                UserData::SetGridNumber((firstRow + static_cast<int>(r)) * 5 + c, rows[r][static_cast<size_t>(c)]);
            }
        }
        UserData::SaveGrid();
    }

    void StartPlay()
    {
        ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE));
        // The board must exist, be built, be past its first setup and accept control; input sent
        // earlier could be lost. The null check comes first because Board() has nothing to return
        // until a LevelManager exists.
        ASSERT_TRUE(StepUntil([&] { return Board() && Board()->IsBuilt() && !Board()->m_isFirstInit && Board()->m_canControl; }));
    }
    // Looked up on each call, because loading a scene can replace the LevelManager and its board.
    GameBroadManager* Board()
    {
        LevelManager* flow = LevelManager::I();
        return flow ? flow->m_boardManager.Get() : nullptr;
    }
    // Tests the condition before each step, so one that already holds costs no frame, and once
    // more after the last step. At 60 frames a second the default of 1800 frames is 30 seconds of
    // game time.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1800)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            engine->StepFrame();
        }
        return done();
    }

    // Queues the press and the release together, so both arrive in the same frame's pump and the
    // game must notice a key that is already up again.
    static void PushKey(SDL_Keycode key)
    {
        for (Uint32 type : { SDL_KEYDOWN, SDL_KEYUP }) {
            SDL_Event e {};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = key;
            // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a
            // negative value on error.
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    }
    // Positions in the game's screen pixels (origin lower-left); SDL counts from the top.
    static void PushMouse(Uint32 type, Vector2 p)
    {
        SDL_Event e {};
        e.type = type;
        const int x = static_cast<int>(p.x);
        // A point 100 pixels above the bottom of the 480-pixel window becomes y = 380 for SDL.
        const int y = HEIGHT - static_cast<int>(p.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // Marks the left button as held during the motion, which makes it a drag.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void PushFinger(Uint32 type, Vector2 p)
    {
        SDL_Event e {};
        e.type = type;
        e.tfinger.fingerId = 0;
        // SDL gives touch positions as fractions of the window, from the top left: x = 135 of 270
        // becomes 0.5, and a point 120 pixels above the bottom of 480 becomes 0.75.
        e.tfinger.x = p.x / WIDTH;
        e.tfinger.y = 1.f - p.y / HEIGHT;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // The tile's position serves directly as a screen position, with no camera conversion.
    Vector2 ScreenOf(int row, int col) { return Board()->GetTile(row, col)->GetTransform().GetPosition().XY(); }
    // Takes the centre from the laid-out bounds, so the page should have finished moving in first.
    // An unknown name gives (0, 0).
    static Vector2 ButtonCentre(UIPage& page, std::string_view name)
    {
        Transform* t = page.GetTransform().Find(name);
        return t ? t->GetGameObject().GetComponent<RectTransform>()->GetWorldBounds().Center() : Vector2 {};
    }
    static UIHandler& Pages() { return *UIHandler::I(); }
};

} // namespace

TEST_F(Controls, ArrowKeysSteerAndDownOrSpaceDropsTheFallingBlock)
{
    StartPlay();
    GameBroadManager& board = *Board();
    ASSERT_EQ(board.m_currCol, 2);
    // Kept to show that steering carries the same number to the new column.
    const int number = board.GetCurrTile()->GetNumber();

    PushKey(SDLK_LEFT);
    engine->StepFrame();
    EXPECT_EQ(board.m_currCol, 1) << "a single key press moves one column, no pointer held";
    EXPECT_EQ(board.GetCurrTile()->GetNumber(), number);
    // From column 1 the first of these two presses reaches column 0, and the second pushes against
    // the wall.
    PushKey(SDLK_LEFT);
    engine->StepFrame();
    PushKey(SDLK_LEFT);
    engine->StepFrame();
    EXPECT_EQ(board.m_currCol, 0) << "the left wall stops the block";
    PushKey(SDLK_RIGHT);
    engine->StepFrame();
    EXPECT_EQ(board.m_currCol, 1);
    EXPECT_FALSE(board.m_fastDown);

    PushKey(SDLK_SPACE);
    engine->StepFrame();
    EXPECT_TRUE(board.m_fastDown) << "space drops";
    PushKey(SDLK_RIGHT);
    engine->StepFrame();
    EXPECT_EQ(board.m_currCol, 1) << "a dropping block is no longer steered";

    // The next block drops with the down arrow.
    ASSERT_TRUE(StepUntil([&] { return board.m_canControl && !board.m_fastDown && board.m_currRow == 0 && !board.IsMerging(); }));
    PushKey(SDLK_DOWN);
    engine->StepFrame();
    EXPECT_TRUE(board.m_fastDown);
}

TEST_F(Controls, KeysDoNothingWhileThePausePageHoldsTheBoardAndEscapeOpensAndClosesIt)
{
    StartPlay();
    GameBroadManager& board = *Board();
    PushKey(SDLK_ESCAPE);
    engine->StepFrame();
    ASSERT_TRUE(Pages().IsCurrMenu(typeid(UIPause))) << "Escape pauses the game";
    PushKey(SDLK_LEFT);
    engine->StepFrame();
    PushKey(SDLK_SPACE);
    engine->StepFrame();
    EXPECT_EQ(board.m_currCol, 2) << "the pause page holds the board";
    EXPECT_FALSE(board.m_fastDown);

    PushKey(SDLK_ESCAPE);
    engine->StepFrame();
    EXPECT_FALSE(Pages().IsCurrMenu(typeid(UIPause))) << "Escape again goes back to the game";
    // Closing the page and releasing the board are separate conditions, so wait for the release
    // itself.
    ASSERT_TRUE(StepUntil([&] { return !board.IsHeld(); }));
    PushKey(SDLK_RIGHT);
    engine->StepFrame();
    // Also shows that the Left pressed during the pause was dropped and not saved up: replayed, it
    // would cancel this Right and leave column 2.
    EXPECT_EQ(board.m_currCol, 3);
}

TEST_F(Controls, MouseDragToAColumnAndReleaseDropsThere)
{
    StartPlay();
    GameBroadManager& board = *Board();
    // Pressed over column 2, where the block already is, so the move to column 4 can only come
    // from the motion.
    PushMouse(SDL_MOUSEBUTTONDOWN, ScreenOf(3, 2));
    engine->StepFrame();
    PushMouse(SDL_MOUSEMOTION, ScreenOf(3, 4));
    engine->StepFrame();
    EXPECT_EQ(board.m_currCol, 4) << "the block follows the held pointer's column";
    PushMouse(SDL_MOUSEMOTION, ScreenOf(3, 0));
    engine->StepFrame();
    EXPECT_EQ(board.m_currCol, 0);
    EXPECT_FALSE(board.m_fastDown);
    PushMouse(SDL_MOUSEBUTTONUP, ScreenOf(3, 0));
    engine->StepFrame();
    EXPECT_TRUE(board.m_fastDown) << "the release drops it";
    EXPECT_EQ(board.m_currCol, 0);
}

TEST_F(Controls, ATapOnAColumnSendsTheBlockThereAndDropsIt)
{
    StartPlay();
    GameBroadManager& board = *Board();
    // Both events are queued before a frame runs, so a tap shorter than one frame must still steer
    // to column 3 and drop.
    PushMouse(SDL_MOUSEBUTTONDOWN, ScreenOf(4, 3));
    PushMouse(SDL_MOUSEBUTTONUP, ScreenOf(4, 3));
    engine->StepFrame();
    engine->StepFrame();
    EXPECT_EQ(board.m_currCol, 3);
    EXPECT_TRUE(board.m_fastDown);
}

TEST_F(Controls, ATouchScreenFingerSteersAndDropsLikeThePointer)
{
    StartPlay();
    GameBroadManager& board = *Board();
    // Same course as the mouse drag, but through finger events, whose coordinates are scaled
    // differently.
    PushFinger(SDL_FINGERDOWN, ScreenOf(3, 2));
    engine->StepFrame();
    PushFinger(SDL_FINGERMOTION, ScreenOf(3, 1));
    engine->StepFrame();
    EXPECT_EQ(board.m_currCol, 1);
    EXPECT_FALSE(board.m_fastDown);
    PushFinger(SDL_FINGERUP, ScreenOf(3, 1));
    engine->StepFrame();
    EXPECT_TRUE(board.m_fastDown);
}

TEST_F(Controls, APressOnThePauseButtonNeitherSteersNorDrops)
{
    StartPlay();
    GameBroadManager& board = *Board();
    UIHud& hud = *Pages().GetMenu<UIHud>();
    // The button's position is read only once the HUD is nearly all the way in; earlier its bounds
    // could still be moving.
    ASSERT_TRUE(StepUntil([&] { return hud.GetTransitionFactor() > 0.9f; }));
    const Vector2 pause = ButtonCentre(hud, "PauseButton");
    PushMouse(SDL_MOUSEBUTTONDOWN, pause);
    engine->StepFrame();
    PushMouse(SDL_MOUSEBUTTONUP, pause);
    engine->StepFrame();
    EXPECT_FALSE(board.m_fastDown);
    EXPECT_EQ(board.m_currCol, 2);
    EXPECT_TRUE(Pages().IsCurrMenu(typeid(UIPause)));
}

// A pause during the level clear would reload the board from before the winning block and throw the
// clear away; the HUD's button and the pause key are refused until the next level is loaded.
TEST_F(Controls, PauseIsRefusedWhileTheLevelClearRuns)
{
    // Column 1 holds 2, 4, 8, 16 and 32 from row 2 down, with a 64 beside its foot, so that a
    // single drop there can run through merges and win the level. It has to be saved before
    // StartPlay loads the scene.
    SaveBoard({ { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 2, 0, 0, 0 }, { 0, 4, 0, 0, 0 }, { 0, 8, 0, 0, 0 },
        { 0, 16, 0, 0, 0 }, { 64, 32, 0, 16, 8 } });
    StartPlay();
    // Kept only to compare addresses later. It must not be dereferenced once the next level has
    // loaded.
    LevelManager* level = LevelManager::I();
    GameBroadManager& board = *Board();
    UIHud& hud = *Pages().GetMenu<UIHud>();
    ASSERT_TRUE(StepUntil([&] { return hud.GetTransitionFactor() > 0.9f; }));
    // Moves the block from its starting column 2 to column 1, above the prepared chain.
    PushKey(SDLK_LEFT);
    engine->StepFrame();
    PushKey(SDLK_SPACE);
    engine->StepFrame();
    ASSERT_TRUE(StepUntil([&] { return board.IsClearingLevel(); }));
    ASSERT_TRUE(board.m_levelClearUI->IsShowing());

    const Vector2 pause = ButtonCentre(hud, "PauseButton");
    PushMouse(SDL_MOUSEBUTTONDOWN, pause);
    engine->StepFrame();
    PushMouse(SDL_MOUSEBUTTONUP, pause);
    engine->StepFrame();
    EXPECT_FALSE(Pages().IsMenuEnabled(typeid(UIPause))) << "the HUD's pause button is deaf during the clear";
    PushKey(SDLK_ESCAPE);
    engine->StepFrame();
    EXPECT_FALSE(Pages().IsMenuEnabled(typeid(UIPause))) << "and so is the pause key";

    // The celebration stays up long enough to be seen; the player taps the level-reward page away,
    // and the next level loads with the next target.
    const double clearStarted = Clock::GameTime();
    ASSERT_TRUE(StepUntil([&] { return Pages().IsMenuEnabled(typeid(UIWinPP)); }, 1200));
    // The condition is never true, so this simply runs 40 frames, about 0.67 seconds.
    StepUntil([] { return false; }, 40); // the page takes taps once it has been up half a second
    const Vector2 centre { WIDTH / 2.0f, HEIGHT / 2.0f };
    PushMouse(SDL_MOUSEBUTTONDOWN, centre);
    engine->StepFrame();
    PushMouse(SDL_MOUSEBUTTONUP, centre);
    // A different LevelManager instance is the sign that the scene was loaded again.
    ASSERT_TRUE(StepUntil([&] { return LevelManager::I() != level; }, 1200));
    // The clock was read after the pause attempts, when the clear was already running, so the real
    // time from clear to reload is slightly longer than this difference.
    EXPECT_GE(Clock::GameTime() - clearStarted, UILevelClear::MIN_CELEBRATION_TIME);
    EXPECT_EQ(UserData::GetTargetNumber(), 256);
}
