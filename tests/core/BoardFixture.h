#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ads/WzAdsHandler.h"
#include "app/scenes/IngameBoard.h"
#include "cash/QuillonPPCardHandler.h"
#include "cash/UIPPAdd.h"
#include "core/BoardHooks.h"
#include "core/GameBroadManager.h"
#include "core/LevelManager.h"
#include "core/Tile.h"
#include "core/UITargetNumber.h"
#include "core/UserData.h"
#include "platform/device/Haptics.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiRuntime.h"

// A headless in-game scene on a real engine: the settings store in a temporary folder, scripted
// touches through the engine's input path. Every frame runs the UI pass (layout of the cells, the
// depths touches are sorted by) exactly as on screen, but without drawing: drawing is by far the
// largest cost of a software-rendered frame, and only a test that looks at a picture needs it. Such
// a test asks for a drawn frame with DrawnFrame() and for a phone-sized surface (540 × 960) with
// m_surface; the others run on a small one, which the canvas scaler maps like any other screen.
class BoardFixture : public ::testing::Test {
protected:
    // Frame time of the headless engine; a test may change m_frameTime and restart the process.
    float FrameTime() const { return m_frameTime; }

    void SetUp() override
    {
        static int counter = 0;
        m_dir = std::filesystem::temp_directory_path()
            / ("frandle-board-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        ResetProcessState();
        StartEngine();
    }
    void TearDown() override
    {
        StopEngine();
        ResetProcessState();
        std::filesystem::remove_all(m_dir);
    }

    static void ResetProcessState()
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        Input::Reset();
        Random::Seed(7);
        UserData::ForgetCache();
        QuillonPPCardHandler::ClearConfig();
        QuillonPPCardHandler::ClearForwardedEvents();
        UIPPAdd::ClearRaisedEvents();
        BoardHooks::haveModalNode = nullptr;
        BoardHooks::showWinPage = nullptr;
        BoardHooks::isWinPageEnabled = nullptr;
        Haptics::ClearRecord();
        // Process-wide singletons refuse to come back once destroyed; a new process starts afresh.
        WzAdsHandler::ResetForTests();
    }

    void StartEngine()
    {
        EngineOptions options;
        options.headless = true;
        options.dataDir = m_dir.string();
        options.assetDir = FRANDLE_TEST_ASSET_DIR;
        options.fixedFrameTime = FrameTime();
        options.width = m_surface.width;
        options.height = m_surface.height;
        m_engine = std::make_unique<Engine>(options);
        ASSERT_TRUE(m_engine->Init());
        m_engine->AddInputCallback([] { UiRuntime::ProcessInput(); });
        m_engine->AddDrawCallback([this](Renderer& r) { UiRuntime::Draw(m_drawNextFrame ? &r : nullptr); });
        SceneManager::Register(LevelManager::INGAME_SCENE, BuildIngameBoardSceneHeld);
    }
    void StopEngine()
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        m_engine.reset();
        SettingsStore::Close();
    }
    // A new process on the same data folder.
    void RestartProcess()
    {
        StopEngine();
        ResetProcessState();
        StartEngine();
    }

    void LoadScene() { ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE)); }

    LevelManager& Flow() { return *LevelManager::I(); }
    GameBroadManager& Board() { return *LevelManager::I()->m_boardManager; }
    Tile& Cell(int row, int col) { return *Board().GetTile(row, col); }
    int Number(int row, int col) { return Cell(row, col).GetNumber(); }

    void Frames(int n) { m_engine->StepFrames(n); }
    // Steps one frame that is really drawn to the offscreen surface.
    void DrawnFrame()
    {
        m_drawNextFrame = true;
        m_engine->StepFrame();
        m_drawNextFrame = false;
    }
    // Steps until the predicate holds; answers whether it did within the time.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds = 30)
    {
        const int maxFrames = static_cast<int>(maxSeconds / FrameTime()) + 1;
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            m_engine->StepFrame();
        }
        return done();
    }
    // Loads the scene, starts play and waits for the first block.
    void StartPlay()
    {
        LoadScene();
        Flow().StartGame();
        ASSERT_TRUE(StepUntil([&] { return Board().IsBuilt() && !Board().m_isFirstInit; }));
    }
    // Loads a saved board before the scene is built; rows are given top (row 0) to bottom.
    static void SaveBoard(const std::vector<std::array<int, 5>>& rows)
    {
        UserData::Init();
        const int firstRow = 7 - static_cast<int>(rows.size());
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

    // The screen point of a board cell (the canvas draws in screen pixels).
    Vector2 ScreenOf(int row, int col) { return Cell(row, col).GetTransform().GetPosition().XY(); }
    void Press(Vector2 p) { m_engine->QueuePointerDown(p); m_engine->StepFrame(); }
    void MoveTo(Vector2 p) { m_engine->QueuePointerMove(p); m_engine->StepFrame(); }
    void Release(Vector2 p) { m_engine->QueuePointerUp(p); m_engine->StepFrame(); }
    // Waits until the board is ready for the next block (a spawn with control).
    bool WaitForControl(float maxSeconds = 30)
    {
        return StepUntil([&] { return Board().m_canControl && !Board().m_fastDown && Board().m_currRow == 0; }, maxSeconds);
    }

    std::filesystem::path m_dir;
    std::unique_ptr<Engine> m_engine;
    float m_frameTime { 1.f / 60.f };
    // The offscreen surface is cleared every frame, so logic tests keep it small.
    struct Surface {
        int width;
        int height;
    };
    static constexpr Surface SMALL_SURFACE { 270, 480 };
    static constexpr Surface PHONE_SURFACE { 540, 960 };
    Surface m_surface { SMALL_SURFACE };
    bool m_drawNextFrame { false };
};
