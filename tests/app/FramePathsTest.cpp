// The software rasteriser's short paths (rectangle fills and copies, cached pictures, retained
// drawing that redraws only what changed) must draw what the plain triangle path draws. Each main
// screen is played for some frames as the engine draws them, then its last frame is compared with
// the same state drawn in full the plain way: equal but for a little rounding where edges blend.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/app/GameEngineFixture.h"
#include "core/HomeManager.h"
#include "core/GameBroadManager.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiRuntime.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UILose.h"
#include "ui/UIPause.h"
#include "ui/popups/UIWzMessageBox.h"

namespace {

// Blending through a cached picture or a rectangle path rounds differently from blending each
// triangle: one level anywhere a translucent fill covers, a few levels on edge pixels, never
// more, and those only on a small share of the frame.
constexpr int ROUNDING = 1;
constexpr int MAX_CHANNEL_DIFFERENCE = 8;
constexpr double MAX_DIFFERING_SHARE = 0.02;

struct Difference {
    int maxChannel { 0 };
    int differing { 0 };
    int total { 0 };
};

Difference Compare(const Image& a, const Image& b)
{
    Difference d;
    d.total = a.GetWidth() * a.GetHeight();
    const auto& pa = a.GetPixels();
    const auto& pb = b.GetPixels();
    for (size_t i = 0; i + 3 < pa.size() && i + 3 < pb.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) {
            most = std::max(most, std::abs(int(pa[i + c]) - int(pb[i + c])));
        }
        d.maxChannel = std::max(d.maxChannel, most);
        d.differing += most > ROUNDING ? 1 : 0;
    }
    return d;
}

class FramePaths : public GameEngineFixture {
protected:
    void SetUp() override { StartEngine(540, 960); }

    // The current state drawn as the engine draws a frame, without stepping the game.
    std::optional<Image> Draw(bool reference)
    {
        Renderer& r = engine->GetRenderer();
        r.SetReferencePath(reference);
        r.BeginFrame(engine->Options().clearColor);
        UiRuntime::Draw(&r);
        ParticleSystem::DrawAll(r, Camera::Main().WorldToScreenMatrix());
        r.EndFrame();
        std::optional<Image> frame = r.ReadPixels();
        r.Present();
        r.SetReferencePath(false);
        return frame;
    }

    void ExpectSameScreen(const std::string& name, int frames = 30)
    {
        // Frames as the engine draws them: pictures made on second sight, then frames that redraw
        // only what moved since the one before.
        engine->StepFrames(frames);
        const std::optional<Image> fast = engine->GetRenderer().ReadPixels();
        const std::optional<Image> reference = Draw(true);
        ASSERT_TRUE(fast && reference) << name;
        ASSERT_EQ(fast->GetWidth(), reference->GetWidth());
        const Difference d = Compare(*fast, *reference);
        EXPECT_LE(d.maxChannel, MAX_CHANNEL_DIFFERENCE) << name;
        EXPECT_LE(double(d.differing) / double(d.total), MAX_DIFFERING_SHARE) << name << ": " << d.differing << " pixels";
        std::printf("%s: %d pixels differ by more than %d, by at most %d\n", name.c_str(), d.differing, ROUNDING, d.maxChannel);
        if (HasFailure()) {
            const std::string dir = FRANDLE_BINARY_DIR "/screenshots";
            std::filesystem::create_directories(dir);
            fast->SavePng(dir + "/" + name + "-fast.png");
            reference->SavePng(dir + "/" + name + "-reference.png");
        }
    }
};

} // namespace

TEST_F(FramePaths, MainScreensMatchTheTrianglePath)
{
    UserData::Init();
    UserData::SetBestScore(2048);
    ASSERT_TRUE(SceneManager::LoadSceneNow(HomeManager::HOME_SCENE));
    // Until the buttons' staggered pop has settled: a shape in motion is drawn to the nearest
    // whole pixel and size.
    engine->StepSeconds(3);
    ASSERT_TRUE(UIHandler::I()->IsMenuEnabled(typeid(UIHome)));
    ExpectSameScreen("home");

    SceneManager::LoadScene(LevelManager::INGAME_SCENE);
    engine->StepSeconds(6);
    ASSERT_TRUE(LevelManager::I() && LevelManager::I()->IsState(GameState::Playing));
    ExpectSameScreen("game");
    // A block dropped and caught falling, then landing.
    GameBroadManager& board = *LevelManager::I()->m_boardManager;
    engine->Tap(board.GetTile(0, 1)->GetTransform().GetPosition().XY());
    ExpectSameScreen("game-falling", 8);
    ExpectSameScreen("game-landed", 90);

    UIHandler::I()->GotoMenu<UIPause>(false, false);
    engine->StepSeconds(1);
    ASSERT_TRUE(UIHandler::I()->IsMenuEnabled(typeid(UIPause)));
    ExpectSameScreen("pause");
    UIHandler::I()->PopMenu();

    UIHandler::I()->GotoMenu<UIWzMessageBox>(false, false);
    ASSERT_TRUE(UIWzMessageBox::instance);
    UIWzMessageBox::instance->ShowMessage("Notice", "A message over the board.", MB::OK, MB::CANCEL, MB::INVALID);
    engine->StepSeconds(1);
    ExpectSameScreen("popup");
    UIHandler::I()->PopMenu();

    UserData::SetScore(1536);
    LevelManager::I()->GameOver();
    // Until the panel has come to rest, as on the home page.
    engine->StepSeconds(3);
    ASSERT_TRUE(UIHandler::I()->IsMenuEnabled(typeid(UILose)));
    ExpectSameScreen("lose");
}
