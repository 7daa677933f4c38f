// Draws the game's main screens at phone size and keeps the frames as PNG, so a person can look at
// them (build/<preset>/screenshots/). Each frame must show its page enabled and drawn.
#include <filesystem>

#include "tests/app/GameEngineFixture.h"
#include "ads/WzAdsHandler.h"
#include "ads/WzGARemoteCfgs.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "core/GameEvents.h"
#include "core/HomeManager.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "crosspromo/WzCrossPromotionHandler.h"
#include "framework/startup/LoadingGame.h"
#include "framework/startup/WzGameLoader.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"
#include "tests/platform/store/TempFolder.h"
#include "ui/FadeOutScreen.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UILose.h"
#include "ui/UIPause.h"

namespace {

class Screens : public GameEngineFixture {
protected:
    void SetUp() override
    {
        StartEngine(540, 960);
        std::filesystem::create_directories(Dir());
    }
    static std::string Dir() { return FRANDLE_BINARY_DIR "/screenshots"; }
    void Keep(const std::string& name)
    {
        const std::string path = Dir() + "/" + name + ".png";
        ASSERT_TRUE(engine->SaveScreenshot(path));
        EXPECT_TRUE(std::filesystem::file_size(path) > 1000) << path;
    }
};

} // namespace

TEST_F(Screens, HomeGamePauseAndLose)
{
    UserData::Init();
    UserData::SetBestScore(2048);
    ASSERT_TRUE(SceneManager::LoadSceneNow(HomeManager::HOME_SCENE));
    engine->StepSeconds(1);
    ASSERT_TRUE(UIHandler::I()->IsMenuEnabled(typeid(UIHome)));
    Keep("home");

    SceneManager::LoadScene(LevelManager::INGAME_SCENE);
    engine->StepSeconds(6);
    ASSERT_TRUE(LevelManager::I() && LevelManager::I()->IsState(GameState::Playing));
    Keep("game");

    UIHandler::I()->GotoMenu<UIPause>(false, false);
    engine->StepSeconds(1);
    ASSERT_TRUE(UIHandler::I()->IsMenuEnabled(typeid(UIPause)));
    Keep("pause");
    UIHandler::I()->PopMenu();

    UserData::SetScore(1536);
    LevelManager::I()->GameOver();
    engine->StepSeconds(1.5f);
    ASSERT_TRUE(UIHandler::I()->IsMenuEnabled(typeid(UILose)));
    Keep("lose");
}
