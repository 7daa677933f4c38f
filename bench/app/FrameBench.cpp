// Cost of one whole frame (update and drawing) of each of the game's screens on the software
// renderer at 540 × 960, as the headless executable draws them: the median and the 99th percentile
// of the frame time, and heap allocations per frame (every allocation in the process counts).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/WzAdsHandler.h"
#include "ads/WzGARemoteCfgs.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "bench/app/AllocationCounter.h"
#include "cash/QuillonPPCardHandler.h"
#include "core/GameBroadManager.h"
#include "core/GameEvents.h"
#include "core/HomeManager.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "crosspromo/WzCrossPromotionHandler.h"
#include "framework/startup/LoadingGame.h"
#include "framework/startup/WzGameLoader.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "ui/FadeOutScreen.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UILose.h"
#include "ui/UIPause.h"
#include "ui/UISign.h"
#include "ui/UIWin.h"
#include "ui/popups/UIWzMessageBox.h"

namespace {

// Puts process-wide state back to its start, since it outlives an engine and all the benchmarks
// share one process. Without this a screen would begin with the scenes, routines, clock and cached
// user data of the one measured before it.
void ResetProcess()
{
    SceneManager::Reset();
    RoutineScheduler::Clear();
    Clock::Reset();
    Input::Reset();
    // A fixed seed gives each rig the same random sequence, so runs can be compared.
    Random::Seed(3);
    UserData::ForgetCache();
    GameEvents::ResetCounters();
    WzAdsHandler::ResetForTests();
    WzCrossPromotionHandler::ResetForTests();
    FadeOutScreen::ResetForTests();
    WzGARemoteCfgs::ResetForTests();
    QuillonPPCardHandler::ClearConfig();
    UISign::ResetFirstOpenForTests();
    LoadingGame::IsGameLoaded = false;
    WzGameLoader::GA_hasInitializeBeenCalled = false;
    // The destructor raises this flag before calling here, so it has to come down again for the
    // next rig.
    Application::SetApplicationQuitting(false);
}

// The whole game on a headless engine in a fresh data folder, as the executable sets it up.
struct GameRig {
    // The order matters: the folder must exist before the engine is given its path, and the
    // statics are reset before the engine is built so that nothing it sets up is wiped. The game
    // is installed only if Init succeeds.
    GameRig()
    {
        // The process id keeps two benchmark processes running at once out of each other's data.
        dir = std::filesystem::temp_directory_path() / ("frandle-frame-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ResetProcess();
        EngineOptions options;
        options.headless = true;
        options.width = 540;
        options.height = 960;
        options.dataDir = dir.string();
        options.assetDir = FRANDLE_ASSET_DIR;
        engine = std::make_unique<Engine>(options);
        ok = engine->Init();
        if (ok) {
            GameSetup::Install(*engine, CommandLine {});
        }
    }
    ~GameRig()
    {
        // ResetProcess runs while the engine still exists, with the quitting flag up. The engine
        // goes next, then the store is closed, and the folder is removed last, when the store no
        // longer uses it.
        Application::SetApplicationQuitting(true);
        ResetProcess();
        engine.reset();
        SettingsStore::Close();
        Log::SetEnabled(true);
        std::filesystem::remove_all(dir);
    }
    // Dereferences without a check: call it only once the UI root is built. Board likewise needs
    // the in-game scene loaded.
    UIHandler& Pages() { return *UIHandler::I(); }
    GameBroadManager& Board() { return *LevelManager::I()->m_boardManager; }
    // Steps frames until done returns true, testing before each step and once more after the last.
    // The limit counts frames at 60 to the second, not wall time: the default 30 allows 1800
    // frames. Returns false when it runs out.
    bool StepUntil(const std::function<bool()>& done, float seconds = 30)
    {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) {
                return true;
            }
            engine->StepFrame();
        }
        return done();
    }
    bool Play()
    {
        SceneManager::LoadScene(LevelManager::INGAME_SCENE);
        return StepUntil([&] {
            // LevelManager is tested first because the frames right after the load request may not
            // have one yet. The rest waits for the board to be built, its first fill to end and
            // the block to accept control.
            return LevelManager::I() && LevelManager::I()->IsState(GameState::Playing) && Board().IsBuilt()
                && !Board().m_isFirstInit && Board().m_canControl;
        });
    }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    bool ok { false };
};

// Rows top (row 0) to bottom.
void SaveBoard(const int (&rows)[7][5])
{
    UserData::Init();
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Cells are numbered row by row, five to a row: row 3, column 4 is cell 19.
            UserData::SetGridNumber(r * 5 + c, rows[r][c]);
        }
    }
    // Saved before Play, so that the board is in place when the in-game scene loads.
    UserData::SaveGrid();
}

// One frame per iteration; the figures are per frame.
void MeasureFrames(benchmark::State& state, GameRig& rig)
{
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    // Read after the reserve, which keeps that allocation out of the count.
    const uint64_t allocationsBefore = AllocationCounter::Count();
    int allocatingFrames = 0;
    // The second half of the frames, once the screen has painted what it keeps: what allocates
    // there comes back every time the screen is up.
    const size_t lateFrom = size_t(state.max_iterations) / 2;
    uint64_t lateStart = allocationsBefore;
    for (auto _ : state) {
        // With 600 iterations this is true once, when 300 frames are recorded, so the late figure
        // covers frames 300 to 599.
        if (micros.size() == lateFrom) {
            lateStart = AllocationCounter::Count();
        }
        const uint64_t frameStart = AllocationCounter::Count();
        const auto t0 = std::chrono::steady_clock::now();
        rig.engine->StepFrame();
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        // Adds one for a frame that allocates, however many allocations it makes.
        allocatingFrames += AllocationCounter::Count() != frameStart ? 1 : 0;
    }
    const uint64_t allocations = AllocationCounter::Count() - allocationsBefore;
    const uint64_t lateAllocations = AllocationCounter::Count() - lateStart;
    // With no frames there is nothing to index and the averages would divide by zero.
    if (micros.empty()) {
        return;
    }
    // The counters' own vector grows outside the timed frames but inside the count: it is reserved.
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    // Picks by rank without interpolating: of 600 sorted frames the median is entry 300 and the
    // 99th percentile entry 594, with five slower ones above it. The min keeps the index inside
    // the array for q near 1.
    auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = sorted.back();
    // The limit is 16.7 ms, just above one frame at 60 Hz, so a frame of 16.5 ms is not counted.
    state.counters["over_16ms"] = double(std::count_if(sorted.begin(), sorted.end(), [](double us) { return us > 16700; }));
    state.counters["allocs_per_frame"] = double(allocations - 1) / double(micros.size());
    // Most frames allocate nothing; those that do are where something new appeared.
    state.counters["allocating_frames"] = double(allocatingFrames);
    state.counters["late_allocs_per_frame"] = double(lateAllocations) / double(micros.size() - lateFrom);
}

// Ten seconds of play at 60 frames a second. It also sets the size MeasureFrames reserves and
// where its late half begins.
constexpr int FRAMES = 600;

// Marks the benchmark as skipped when the engine did not start. The caller must then return at
// once, because the game was never installed on that rig.
bool Started(benchmark::State& state, const GameRig& rig)
{
    if (!rig.ok) {
        state.SkipWithError("no drawing surface");
    }
    return rig.ok;
}

void BM_Frame_Home(benchmark::State& state)
{
    GameRig rig;
    if (!Started(state, rig)) {
        return;
    }
    UserData::Init();
    // Set before the scene loads, so the page has a best score to show from its first frame.
    UserData::SetBestScore(2048);
    SceneManager::LoadSceneNow(HomeManager::HOME_SCENE);
    // Two seconds of frames pass unmeasured, leaving the page's arrival out of the figures.
    rig.engine->StepSeconds(2);
    if (!rig.Pages().IsMenuEnabled(typeid(UIHome))) {
        state.SkipWithError("home page not shown");
        return;
    }
    MeasureFrames(state, rig);
}

// A stacked board mid-level with a block falling.
void BM_Frame_GameMidLevel(benchmark::State& state)
{
    GameRig rig;
    if (!Started(state, rig)) {
        return;
    }
    // Column 2 is empty from top to bottom, which gives the block the full height to fall, and no
    // two neighbouring blocks are equal, so the stack does not merge by itself.
    const int rows[7][5] = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 16384, 0, 0, 0, 2048 },
        { 512, 256, 0, 8, 1024 }, { 64, 32, 0, 16, 4096 }, { 4, 2, 0, 2, 128 } };
    SaveBoard(rows);
    UserData::SetScore(1234);
    if (!rig.Play()) {
        state.SkipWithError("the game did not start");
        return;
    }
    rig.engine->StepSeconds(1);
    MeasureFrames(state, rig);
}

// A block dropped into a board that folds a long chain of merges, from the tap on.
void BM_Frame_MergeChain(benchmark::State& state)
{
    GameRig rig;
    if (!Started(state, rig)) {
        return;
    }
    // Powers of two by exponent: 21 stands for 2097152 and 0 for an empty cell. A 2 dropped down
    // the middle folds 1 to 6 in turn, and the result sets off the columns on both sides.
    const int e[7][5] = { { 16, 21, 0, 21, 16 }, { 15, 20, 1, 20, 15 }, { 14, 19, 2, 19, 14 }, { 13, 18, 3, 18, 13 },
        { 12, 17, 4, 17, 12 }, { 11, 10, 5, 10, 11 }, { 10, 7, 6, 7, 10 } };
    int rows[7][5] { };
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Zero needs its own case, as 1 << 0 would put a block of 1 in the empty cell.
            rows[r][c] = e[r][c] == 0 ? 0 : 1 << e[r][c];
        }
    }
    SaveBoard(rows);
    // Puts the target at 2^23, above the 2^22 the chain ends in, so no merge clears the level part
    // way.
    SettingsStore::I().SetInt("TARGET_INDEX", 23);
    if (!rig.Play()) {
        state.SkipWithError("the game did not start");
        return;
    }
    // Taps the top cell of column 2, the open column, to drop the block there.
    rig.engine->Tap(rig.Board().GetTile(0, 2)->GetTransform().GetPosition().XY());
    rig.engine->StepFrames(2);
    MeasureFrames(state, rig);
}

// The pause page over a game in progress, measured after one second so that its opening is not
// included.
void BM_Frame_Pause(benchmark::State& state)
{
    GameRig rig;
    if (!Started(state, rig)) {
        return;
    }
    if (!rig.Play()) {
        state.SkipWithError("the game did not start");
        return;
    }
    rig.Pages().GotoMenu<UIPause>(false, false);
    rig.engine->StepSeconds(1);
    MeasureFrames(state, rig);
}

// Ends the game by calling GameOver directly. Measuring starts on the frame the lose page is
// enabled, so whatever it does on arrival falls in the first half of the frames.
void BM_Frame_Lose(benchmark::State& state)
{
    GameRig rig;
    if (!Started(state, rig)) {
        return;
    }
    if (!rig.Play()) {
        state.SkipWithError("the game did not start");
        return;
    }
    UserData::SetScore(1536);
    LevelManager::I()->GameOver();
    if (!rig.StepUntil([&] { return rig.Pages().IsMenuEnabled(typeid(UILose)); })) {
        state.SkipWithError("lose page not shown");
        return;
    }
    MeasureFrames(state, rig);
}

// The winning merge, the dimmed board under the level-clear caption and the win page.
void BM_Frame_LevelClear(benchmark::State& state)
{
    GameRig rig;
    if (!Started(state, rig)) {
        return;
    }
    // Column 1 is a ladder: a 2 dropped on it would become 4, 8, 16, 32 and then 64 in the bottom
    // row, where the 64 in the corner makes it 128.
    const int rows[7][5] = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 2, 0, 0, 0 }, { 0, 4, 0, 0, 0 },
        { 0, 8, 0, 0, 0 }, { 0, 16, 0, 0, 0 }, { 64, 32, 0, 16, 8 } };
    SaveBoard(rows);
    if (!rig.Play()) {
        state.SkipWithError("the game did not start");
        return;
    }
    rig.engine->Tap(rig.Board().GetTile(0, 1)->GetTransform().GetPosition().XY());
    // Waits out the fall, so the measured frames begin with the first merge.
    if (!rig.StepUntil([&] { return rig.Board().IsMerging(); })) {
        state.SkipWithError("no merge");
        return;
    }
    MeasureFrames(state, rig);
}

// A message box with two answers over a live board. The check after the settling second makes a
// box that never opened a skip, instead of a measurement of the bare board.
void BM_Frame_PopupOverBoard(benchmark::State& state)
{
    GameRig rig;
    if (!Started(state, rig)) {
        return;
    }
    if (!rig.Play()) {
        state.SkipWithError("the game did not start");
        return;
    }
    rig.Pages().GotoMenu<UIWzMessageBox>(false, false);
    if (UIWzMessageBox::instance) {
        UIWzMessageBox::instance->ShowMessage("Notice", "A message over the board, with two answers.", MB::OK,
                                              MB::CANCEL, MB::INVALID);
    }
    rig.engine->StepSeconds(1);
    if (!rig.Pages().IsMenuEnabled(typeid(UIWzMessageBox))) {
        state.SkipWithError("message box not shown");
        return;
    }
    MeasureFrames(state, rig);
}

} // namespace

// A fixed count makes the library run each function once. Left to choose, it would call it again
// with growing counts and rebuild the whole game each time.
BENCHMARK(BM_Frame_Home)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_GameMidLevel)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_MergeChain)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Pause)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Lose)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_LevelClear)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_PopupOverBoard)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);
