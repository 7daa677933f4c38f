// What the cross-promotion video banner costs the frame loop: the whole game on a headless engine
// (540 x 960) showing its home page, with the corner banner playing a 30 fps promotion video, one
// iteration per frame. Frames are paced at 60 per second of real time so the decoder thread runs
// as it would in play; the sleep is outside the timed part. The baseline is the same home page with
// the banner hidden. Counters: texture uploads per frame, and the decoder thread's CPU time as a
// share of one core while the video plays in real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "ads/WzAdsHandler.h"
#include "ads/WzGARemoteCfgs.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/ui/HomePromotion.h"
#include "cash/QuillonPPCardHandler.h"
#include "core/GameEvents.h"
#include "core/HomeManager.h"
#include "core/UserData.h"
#include "crosspromo/WzCrossPromotionHandler.h"
#include "crosspromo/views/UIWzCrossPromotionBanner.h"
#include "crosspromo/views/WzStreamVideo.h"
#include "framework/startup/LoadingGame.h"
#include "framework/startup/WzGameLoader.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"
#include "platform/video/VideoPlayer.h"
#include "ui/FadeOutScreen.h"
#include "ui/UISign.h"

namespace {

constexpr auto FRAME = std::chrono::microseconds(16'667);

// Each run starts from a fresh process state, as the game's in-process tests do.
void ResetProcess()
{
    SceneManager::Reset();
    RoutineScheduler::Clear();
    Clock::Reset();
    Input::Reset();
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
    Application::SetApplicationQuitting(false);
}

struct Home {
    std::string dataDir;
    std::unique_ptr<Engine> engine;

    explicit Home(bool banner)
    {
        ResetProcess();
        setenv("FRANDLE_PROMO_HOST", "http://127.0.0.1:9", 1);
        dataDir = (std::filesystem::temp_directory_path() / ("frandle-bench-" + std::to_string(getpid()))).string();
        EngineOptions options;
        options.headless = true;
        options.width = 540;
        options.height = 960;
        options.dataDir = dataDir;
        options.assetDir = FRANDLE_ASSET_DIR;
        engine = std::make_unique<Engine>(options);
        if (!engine->Init()) {
            return;
        }
        GameSetup::Install(*engine, CommandLine {});
        SceneManager::LoadSceneNow(HomeManager::HOME_SCENE);
        engine->StepSeconds(1);
        if (auto* glue = SceneManager::FindObjectOfType<HomePromotion>()) {
            glue->SetEnabled(false);
        }
        if (banner) {
            WzCrossPromotionHandler& handler = *WzCrossPromotionHandler::Instance();
            auto app = std::make_shared<AppInfo>();
            app->m_name = "Blockaroo";
            app->m_bundleID = "com.frandle.blockaroo";
            app->m_videoPath = FRANDLE_BINARY_DIR "/promo/videos/Blockaroo.mp4";
            handler.m_apps.push_back(app);
            handler.m_finished = true;
            UIWzCrossPromotionBanner::ShowCrossPromotion(UIWzCrossPromotionBanner::POS::TR, { 0, 0, 0 });
            for (int i = 0; i < 600 && !(Player() && Player()->IsPlaying()); ++i) {
                Step();
            }
        }
    }

    ~Home()
    {
        ResetProcess();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    static VideoPlayer* Player()
    {
        UIWzCrossPromotionBanner* banner = UIWzCrossPromotionBanner::instance.Get();
        return banner && banner->m_videoPlayer ? banner->m_videoPlayer->GetPlayer() : nullptr;
    }

    void Step()
    {
        engine->StepFrame();
        std::this_thread::sleep_for(FRAME);
    }
};

void RunFrames(benchmark::State& state, bool banner)
{
    Log::SetEnabled(false);
    Home home(banner);
    VideoPlayer* player = banner ? Home::Player() : nullptr;
    if (banner && !player) {
        state.SkipWithError("the banner video did not start");
        return;
    }
    const int64_t uploadsBefore = player ? player->TextureUploadCount() : 0;
    const double cpuBefore = player ? player->DecoderCpuSeconds() : 0;
    const auto wallBefore = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
        home.engine->StepFrame();
        ++frames;
        state.PauseTiming();
        std::this_thread::sleep_for(FRAME);
        state.ResumeTiming();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    if (player) {
        state.counters["uploads_per_frame"] = static_cast<double>(player->TextureUploadCount() - uploadsBefore) / static_cast<double>(frames);
        state.counters["decoder_cpu_share"] = (player->DecoderCpuSeconds() - cpuBefore) / wall;
        state.counters["video_frame"] = static_cast<double>(player->GetFrameIndex());
    }
}

void BM_HomeFrameWithVideoBanner(benchmark::State& state) { RunFrames(state, true); }
void BM_HomeFrameWithoutBanner(benchmark::State& state) { RunFrames(state, false); }

} // namespace

BENCHMARK(BM_HomeFrameWithoutBanner)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_HomeFrameWithVideoBanner)->Unit(benchmark::kMicrosecond)->Iterations(300);
