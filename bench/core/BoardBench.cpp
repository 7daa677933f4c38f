// Cost of one frame of the in-game board (logic and layout, with or without offscreen drawing at
// 540 × 960), and of resolving the longest merge chain a full board can hold.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <memory>

#include "ads/WzAdsHandler.h"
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
        WzAdsHandler::ResetForTests();
        EngineOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        options.assetDir = FRANDLE_ASSET_DIR;
        engine = std::make_unique<Engine>(options);
        engine->Init();
        engine->AddInputCallback([] { UiRuntime::ProcessInput(); });
        // Without drawing the UI pass still lays out the cells and gives graphics their depths: the
        // board reads its cells' positions and touches are raycast against them.
        engine->AddDrawCallback([draw](Renderer& r) { UiRuntime::Draw(draw ? &r : nullptr); });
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

// The longest chain a full board holds: every one of its 34 blocks is merged, in 31 merges, by the
// one 2 dropped into the free spawn cell. The board (row 0 at the top; 2^n written as n):
//
//        col 0  col 1  col 2  col 3  col 4
//   row 0   16     21      -     21     16
//   row 1   15     20      1     20     15
//   row 2   14     19      2     19     14
//   row 3   13     18      3     18     13
//   row 4   12     17      4     17     12
//   row 5   11     10      5     10     11
//   row 6   10      7      6      7     10
//
// 1. Down the middle column: the 2 folds the 2 below it, the 4 falls onto the 4, ... up to 128 in
//    the bottom cell (6 merges).
// 2. That 128 folds both 128s beside it at once into 512 (1 merge); columns 1 and 3 fall a row.
// 3. Column 1's new bottom block (1024) is the newest candidate: it eats column 0 from the bottom,
//    1024 to 2^16, as that column falls into reach (7 merges), then the rest of its own column
//    above it, 2^17 to 2^21 (5 merges), ending at 2^22.
// 4. Column 3 does the same with column 4 (12 merges). Every block is gone but the two 2^22 and
//    the 512; a combo caption follows, then the next block.
// No number ever meets an equal neighbour other than the intended one, no merge reaches the
// target (2^23), and every merge waits for its gravity passes, so this is the most merges and
// frames a single block can cause.
constexpr int CHAIN_MERGES = 31;
constexpr int CHAIN_SCORE = (2 + 3 + 4 + 5 + 6 + 7) + 9 + 2 * (11 + 12 + 13 + 14 + 15 + 16 + 17 + 18 + 19 + 20 + 21 + 22);

void SaveWorstChainBoard()
{
    const int columns[5][7] = {
        { 16, 15, 14, 13, 12, 11, 10 },
        { 21, 20, 19, 18, 17, 10, 7 },
        { 0, 1, 2, 3, 4, 5, 6 },
        { 21, 20, 19, 18, 17, 10, 7 },
        { 16, 15, 14, 13, 12, 11, 10 },
    };
    UserData::Init();
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
            const int exponent = columns[col][row];
            UserData::SetGridNumber(row * 5 + col, exponent == 0 ? 0 : 1 << exponent);
        }
    }
    UserData::SaveGrid();
    SettingsStore::I().SetInt("TARGET_INDEX", 23);
    SettingsStore::I().SetInt("CURR_SCORE", 0);
}

// Measured from the tap that drops the block until the next block is under control (logic and
// layout, no drawing), in wall time and frames.
void BM_WorstMergeChain(benchmark::State& state)
{
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BoardRig rig(false);
        SaveWorstChainBoard();
        rig.Start();
        GameBroadManager& board = rig.Board();
        const Vector2 p = board.GetTile(0, 2)->GetTransform().GetPosition().XY();
        int mostMerges = 0;
        state.ResumeTiming();
        rig.engine->Tap(p);
        int n = 0;
        bool settled = false;
        while (n < 20000 && !settled) {
            rig.engine->StepFrame();
            ++n;
            mostMerges = std::max(mostMerges, board.GetCombo());
            // Settled: the next block is in the spawn cell under control, nothing merging.
            settled = n > 2 && board.m_canControl && !board.m_fastDown && board.m_currRow == 0 && !board.IsMerging();
        }
        state.PauseTiming();
        frames += n;
        if (!settled || mostMerges != CHAIN_MERGES || UserData::GetScore() != CHAIN_SCORE) {
            state.SkipWithError(("the chain did not run as built: " + std::to_string(mostMerges) + " merges, score "
                + std::to_string(UserData::GetScore()) + ", " + std::to_string(n) + " frames")
                                    .c_str());
            break;
        }
        state.counters["merges"] = mostMerges;
        state.counters["score"] = UserData::GetScore();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WorstMergeChain)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
