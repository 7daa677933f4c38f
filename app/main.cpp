/*
 * Runs the program from command line to exit code: it parses the arguments, sets up the engine,
 * loads the first scene, steps frames until a limit or a quit, then writes the report and takes
 * the scenes down. The exit code is 2 for bad arguments or an unknown scene, 1 when the engine
 * cannot start or the report cannot be written, and 0 otherwise.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/RunReport.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/HeapSettings.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/SceneManager.h"

int main(int argc, char** argv)
{
    HeapSettings::Apply();
    std::string error;
    const std::optional<CommandLine> cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "frandle: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    // Seeded before the engine and the scenes exist, so random numbers they draw already follow
    // the seed.
    if (cl->seed) {
        Random::Seed(*cl->seed);
    }

    EngineOptions options;
    options.headless = cl->headless;
    // The width alone decides, and the height is taken along with it. A headless run without a
    // size keeps the defaults of EngineOptions.
    if (cl->width > 0) {
        options.width = cl->width;
        options.height = cl->height;
    } else if (!cl->headless) {
        options.width = 450;
        options.height = 800;
    }
    options.dataDir = cl->dataDir;
    options.assetDir = GameSetup::DefaultAssetDir(argv[0]);
    // Every sound the game makes is synthesised mono and none is panned: a stereo output would
    // hold and mix each one twice for the same two channels. The system spreads mono to both.
    options.audio.outputChannels = 1;
    Engine engine(options);
    if (!engine.Init()) {
        std::fprintf(stderr, "frandle: cannot open a %s. %s\n", cl->headless ? "drawing surface" : "window",
            cl->headless ? "" : "Without a display, run with --headless.");
        return 1;
    }

    engine.GetRenderer().SetDrawOnlyRequestedFrames(cl->noDraw);
    GameSetup::Install(engine, *cl);
    const std::string first = cl->scene.empty() ? GameSetup::FirstScene() : cl->scene;
    if (!SceneManager::LoadSceneNow(first)) {
        std::fprintf(stderr, "frandle: no scene named %s; known scenes:", first.c_str());
        for (const std::string& name : SceneManager::RegisteredNames()) {
            std::fprintf(stderr, " %s", name.c_str());
        }
        std::fprintf(stderr, "\n");
        return 2;
    }

    // This asks whether a limit was given, not how large it is, so zero frames also counts as
    // bounded.
    const bool bounded = cl->frames || cl->seconds;
    // Asked before the step, so it looks one frame ahead: with a limit of 10 it turns true at 9
    // finished frames. The 1e-6 absorbs rounding in the summed time.
    auto lastFrame = [&] {
        const auto& stats = engine.App().GetStats();
        if (cl->frames && stats.frames + 1 >= *cl->frames) {
            return true;
        }
        return cl->seconds && Clock::GameTime() + engine.Options().fixedFrameTime >= *cl->seconds - 1e-6;
    };
    if (!cl->frames || *cl->frames > 0) {
        for (;;) {
            const bool last = bounded && lastFrame();
            if (last && !cl->screenshot.empty()) {
                // Requested before the last step, so that this very frame is drawn and captured,
                // even when only requested frames are drawn.
                engine.GetRenderer().RequestScreenshot(cl->screenshot, [](bool ok) {
                    if (!ok) {
                        std::fprintf(stderr, "frandle: could not write the screenshot\n");
                    }
                });
            }
            engine.StepFrame();
            if (last || engine.ShouldQuit()) {
                break;
            }
            // A run with time but without frames could stall under a time scale of 0: frames bound it too.
            if (cl->seconds && !cl->frames && engine.App().GetStats().frames > static_cast<int64_t>(*cl->seconds * 600 + 600)) {
                break;
            }
        }
    }
    GameSetup::Shutdown(engine);
    // Written while the scenes still exist; a failure is remembered and reported after the
    // teardown.
    const bool reportFailed = !cl->report.empty() && !RunReport::Write(engine.App(), cl->report);
    // Scenes go down while the engine is still alive, so every destroy hook sees a working runtime.
    Application::SetApplicationQuitting(true);
    SceneManager::Reset();
    if (reportFailed) {
        std::fprintf(stderr, "frandle: could not write the report to %s\n", cl->report.c_str());
        return 1;
    }
    return 0;
}
