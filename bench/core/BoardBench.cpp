// Cost of one frame of the in-game board (logic, layout and offscreen drawing at 540 × 960), and of
// resolving the longest merge chain a full board can hold.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/scenes/IngameBoard.h"
#include "core/GameBroadManager.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiRuntime.h"

namespace {

struct BoardRig {
    explicit BoardRig(bool draw)
    {
        dir = std::filesystem::temp_directory_path() / ("frandle-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        Input::Reset();
        Random::Seed(3);
        UserData::ForgetCache();
        EngineOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        options.assetDir = FRANDLE_ASSET_DIR;
        engine = std::make_unique<Engine>(options);
        engine->Init();
        engine->AddInputCallback([] { UiRuntime::ProcessInput(); });
        if (draw) {
            engine->AddDrawCallback([](Renderer& r) { UiRuntime::Draw(&r); });
        }
        SceneManager::Register(LevelManager::INGAME_SCENE, BuildIngameBoardSceneHeld);
    }
    ~BoardRig()
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        engine.reset();
        SettingsStore::Close();
        UserData::ForgetCache();
        std::filesystem::remove_all(dir);
    }
    void Start()
    {
        SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE);
        LevelManager::I()->StartGame();
        for (int i = 0; i < 2000 && (!Board().IsBuilt() || Board().m_isFirstInit); ++i) {
            engine->StepFrame();
        }
    }
    GameBroadManager& Board() { return *LevelManager::I()->m_boardManager; }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
};

// A full board mid-game (a block falling over a stacked board), one frame per iteration.
void BM_BoardFrame(benchmark::State& state)
{
    BoardRig rig(state.range(0) != 0);
    UserData::Init();
    const int numbers[] = { 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024 };
    for (int i = 15; i < 35; ++i) {
        UserData::SetGridNumber(i, numbers[(i * 7) % 10]);
    }
    UserData::SaveGrid();
    rig.Start();
    for (auto _ : state) {
        rig.engine->StepFrame();
    }
}
BENCHMARK(BM_BoardFrame)->Arg(0)->Arg(1)->ArgNames({ "draw" })->Unit(benchmark::kMicrosecond);

// The longest chain a full board holds: the dropped 2 starts a cascade through a column of
// doubling numbers, each result falling into the next. Measured as the frames and the wall time
// from the drop until the next block is under control (logic only, no drawing).
void BM_WorstMergeChain(benchmark::State& state)
{
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BoardRig rig(false);
        UserData::Init();
        // Column 1 holds 2, 4, … 32 from the top; every other cell is full and merges with nothing.
        const int column[] = { 0, 2, 4, 8, 16, 32, 64 };
        const int filler[] = { 4096, 8192, 4096, 8192 };
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                const int index = row * 5 + col;
                int n = col == 1 ? column[row] : filler[(row + col) % 4];
                if (row == 0) {
                    n = 0;
                }
                UserData::SetGridNumber(index, n);
            }
        }
        UserData::SaveGrid();
        SettingsStore::I().SetInt("TARGET_INDEX", 20);
        rig.Start();
        GameBroadManager& board = rig.Board();
        const Vector2 p = board.GetTile(0, 1)->GetTransform().GetPosition().XY();
        state.ResumeTiming();
        rig.engine->QueuePointerDown(p);
        rig.engine->QueuePointerUp(p);
        int n = 0;
        while (n < 20000 && !board.m_fastDown) {
            rig.engine->StepFrame();
            ++n;
        }
        do {
            rig.engine->StepFrame();
            ++n;
        } while (n < 20000 && !(board.m_canControl && !board.m_fastDown && board.m_currRow == 0 && !board.IsMerging()));
        frames += n;
        state.counters["score"] = UserData::GetScore();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WorstMergeChain)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
