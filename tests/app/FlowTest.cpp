// The game flow in-process on a headless engine with the real scenes and UI root: start delays,
// pages that hold the game in Prepare, restarts, the loading scene's thresholds, and the process-wide
// objects made once across scene loads.
#include "tests/app/GameEngineFixture.h"

#include "ads/WzAdsHandler.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/scenes/GameScenes.h"
#include "cash/QuillonPPCardHandler.h"
#include "core/GameEvents.h"
#include "core/HomeManager.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "crosspromo/WzCrossPromotionHandler.h"
#include "ads/WzGARemoteCfgs.h"
#include "framework/startup/LoadingGame.h"
#include "framework/startup/WzFirstLoader.h"
#include "framework/startup/WzGameLoader.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "tests/platform/store/TempFolder.h"
#include "ui/FadeOutScreen.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UILose.h"
#include "ui/UISign.h"

namespace {

// Steps the real scenes by frames or game seconds, so the tests can stop just before and just
// after a delay ends without waiting in real time.
class Flow : public GameEngineFixture {
protected:
    void SetUp() override { StartEngine(180, 320); }

    void Frames(int n) { engine->StepFrames(n); }
    void Seconds(float s) { engine->StepSeconds(s); }
    // Fetches the current instance on each call, since a scene load may have replaced the one used
    // before.
    LevelManager& Level()
    {
        LevelManager* level = LevelManager::I();
        EXPECT_NE(level, nullptr);
        return *level;
    }
};

} // namespace

TEST_F(Flow, TheGameStartsHalfASecondAfterThePreGamePagesAndNeedsNoTap)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE));
    Frames(1);
    EXPECT_TRUE(Level().IsState(GameState::Prepare));
    // With the frame above this is about 0.42 seconds, still short of the 0.5 second delay; the
    // next 0.2 seconds carry it past.
    Seconds(0.4f);
    EXPECT_TRUE(Level().IsState(GameState::Prepare)) << "the 0.5 s start delay has not run out";
    Seconds(0.2f);
    EXPECT_TRUE(Level().IsState(GameState::Playing));
}

TEST_F(Flow, AnOpenSignInPageHoldsTheGameInPrepareUntilItCloses)
{
    // A later run on a new day with the cash feature on: the start's daily check opens the page.
    QuillonPPCardHandler::SetConfigCode(0);
    UserData::Init();
    // Opening the game twice makes this a later run, as the loading scene test below sees with a
    // run count of 2.
    UserData::OpenGame();
    UserData::OpenGame();
    ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE));
    // Far longer than the start delay, so the Prepare state checked below is due to the open page
    // and not to the delay.
    Seconds(3);
    ASSERT_TRUE(UISign::IsOpen());
    EXPECT_EQ(UserData::GetLastDay(), UISign::TodayText());
    EXPECT_EQ(UserData::GetConsecutiveDays(), 1);
    EXPECT_TRUE(Level().IsState(GameState::Prepare));
    UISign::I()->Enable(false);
    // The delay is counted from the moment the page closes, not from the scene load: 0.45 seconds
    // is too early, 0.55 is enough.
    Seconds(0.45f);
    EXPECT_TRUE(Level().IsState(GameState::Prepare)) << "half a second after the last blocking page closes";
    Seconds(0.1f);
    EXPECT_TRUE(Level().IsState(GameState::Playing));
}

TEST_F(Flow, RestartIgnoresItsDelayAndGameOversCountOnce)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE));
    Seconds(1);
    ASSERT_TRUE(Level().IsState(GameState::Playing));
    // The count is static and may already include games from other tests in this process, so only
    // its change is checked.
    const int before = LevelManager::GameCount();
    UserData::SetScore(1234);
    Level().GameOver();
    EXPECT_EQ(LevelManager::GameCount(), before + 1);
    EXPECT_TRUE(Level().IsState(GameState::GameOver));
    Seconds(0.6f);
    auto* lose = UIHandler::I()->GetMenu<UILose>();
    ASSERT_TRUE(lose && lose->IsEnabled());
    // The page must take its score before the stored one is reset; reading the store afterwards
    // would show 0.
    EXPECT_EQ(lose->m_scoreText->GetText(), "1234") << "the lose page shows the finished game's score";
    EXPECT_EQ(UserData::GetScore(), 0) << "while the stored score is already reset";

    // The history grows with each load, so the restart is recognised by one more entry.
    const size_t loads = SceneManager::LoadHistory().size();
    Level().RestartGame(5);
    // The restart needs one frame plus 0.5 seconds; the second frame is slack for rounding. At
    // about 0.53 seconds in all, a restart that obeyed the 5 passed above would not have loaded
    // yet.
    Seconds(0.5f + 2.f / 60.f);
    EXPECT_EQ(SceneManager::LoadHistory().size(), loads + 1) << "one frame plus 0.5 s, whatever the delay says";
    EXPECT_EQ(LevelManager::GameCount(), before + 1) << "a restart is not a game over";
}

TEST_F(Flow, LoadingSceneWaitsMoreThanASecondAndPicksGameOrHome)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow(WzFirstLoader::LOADING_SCENE));
    Seconds(0.95f);
    EXPECT_EQ(SceneManager::LoadHistory().back(), WzFirstLoader::LOADING_SCENE) << "ready at 0.9, but under a second";
    EXPECT_FALSE(LoadingGame::IsGameLoaded);
    // Brings the total to 1.10 seconds, past the one-second minimum.
    Seconds(0.15f);
    EXPECT_EQ(SceneManager::LoadHistory().back(), LevelManager::INGAME_SCENE) << "the first launch goes straight into a game";
    EXPECT_TRUE(LoadingGame::IsGameLoaded);
    EXPECT_FALSE(LoadingGame::CheckLoadGame()) << "once a game scene is in, the loading scene is not loaded again";

    // Loading this scene again in the same process stands for a second launch: the run count goes
    // to 2, which selects the home scene.
    ASSERT_TRUE(SceneManager::LoadSceneNow(WzFirstLoader::LOADING_SCENE));
    Seconds(1.2f);
    EXPECT_EQ(SceneManager::LoadHistory().back(), HomeManager::HOME_SCENE) << "every later launch opens the home scene";
    EXPECT_EQ(UserData::GetGameRun(), 2);
}

TEST_F(Flow, ProcessWideObjectsAreMadeOnceAcrossSceneLoads)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE));
    Frames(2);
    UIHandler* handler = UIHandler::I();
    ASSERT_NE(handler, nullptr);
    // Goes to both scenes and back home, so objects that a scene would create again on a repeat
    // visit are caught too.
    for (const char* scene : { HomeManager::HOME_SCENE, LevelManager::INGAME_SCENE, HomeManager::HOME_SCENE }) {
        SceneManager::LoadScene(scene);
        // Gives the requested load a few frames to take place before the next one is asked for.
        Frames(3);
    }
    EXPECT_EQ(UIHandler::I(), handler);
    // The same pointer above shows that the first handler survived; a count of one shows that no
    // second was made beside it.
    EXPECT_EQ(SceneManager::FindObjectsOfType<UIHandler>(true).size(), 1u);
    EXPECT_EQ(SceneManager::FindObjectsOfType<WzAdsHandler>(true).size(), 1u);
    EXPECT_EQ(SceneManager::FindObjectsOfType<WzCrossPromotionHandler>(true).size(), 1u);
    EXPECT_EQ(WzGARemoteCfgs::InitCount(), 1) << "remote configuration starts once per process";
    EXPECT_NE(WzGameLoader::I(), nullptr);
    // Only three frames have passed since the last load, so the home page may still be on its way
    // in; either state counts.
    EXPECT_TRUE(UIHandler::I()->IsMenuEnabled(typeid(UIHome)) || UIHandler::I()->IsMenuShowing(typeid(UIHome)));
}

TEST_F(Flow, EveryPageCarriesTheButtonsItsCodeDispatchesOn)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE));
    Frames(1);
    // A page's name and the button names looked up beneath it. They are plain strings, so a
    // renamed object would go unnoticed by the compiler.
    struct Case {
        const char* page;
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        { "UIHome", { "VibrateButton", "SoundButton", "PlayButton", "RateButton", "PaypalButton" } },
        { "UIHud", { "PauseButton", "PaypalButton" } },
        { "UIPause", { "VibrateButton", "ExitButton", "PlayButton", "HomeButton", "PaypalButton" } },
        { "UILose", { "RestartButton", "HomeButton" } },
        { "UIWin", { "ClaimButton" } },
        { "UITapToStart", { "StartGameButton" } },
        { "UIContinuePlayingPopup", { "ExitButton", "ContinueButton", "RestartButton" } },
        { "UISign", { "ClaimButton", "ExitButton" } },
        { "UIPPAdd", { "CollectButton", "CollectWithAdButton", "NoThanksButton" } },
        { "UIPPRedeem",
            { "ExitButton", "NoThanksButton", "TipsGotItButton", "RuleExitButton", "TipsExitButton", "InfoButton", "CashOutButton" } },
        { "UIDailyRewardList", { "CollectButton" } },
    };
    UIHandler* handler = UIHandler::I();
    ASSERT_NE(handler, nullptr);
    for (const Case& c : cases) {
        Transform* page = handler->GetTransform().Find(c.page);
        ASSERT_NE(page, nullptr) << c.page;
        EXPECT_NE(page->GetGameObject().GetComponent<UIPage>(), nullptr) << c.page;
        for (const char* button : c.buttons) {
            Transform* b = page->Find(button);
            // The name alone is not enough: the object must also carry a Button component to be
            // pressed. The null check comes first, so a missing name is reported as a failure and
            // not dereferenced.
            EXPECT_TRUE(b && b->GetGameObject().GetComponent<Button>()) << c.page << " / " << button;
        }
    }
}
