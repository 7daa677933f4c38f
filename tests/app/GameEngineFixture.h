/*
 * Builds and tears down an in-process game for tests. StartEngine clears the process-wide state,
 * creates a headless Engine whose data lives in the fixture's own TempFolder, and installs the
 * game on it. There is no SetUp here: a derived fixture or the test body calls StartEngine, so a
 * test can prepare the data folder first. TearDown clears the same state again and then destroys
 * the engine.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "ads/WzAdsHandler.h"
#include "ads/WzGARemoteCfgs.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "cash/QuillonPPCardHandler.h"
#include "core/GameEvents.h"
#include "core/UserData.h"
#include "crosspromo/WzCrossPromotionHandler.h"
#include "framework/startup/LoadingGame.h"
#include "framework/startup/WzGameLoader.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "tests/platform/store/TempFolder.h"
#include "ui/FadeOutScreen.h"
#include "ui/UISign.h"

// The whole game in-process on a headless engine, as the executable sets it up, with a fresh data
// folder and none of the process-wide state an earlier test left behind.
class GameEngineFixture : public ::testing::Test {
protected:
    static void ResetProcess()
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

    void StartEngine(int width, int height)
    {
        ResetProcess();
        EngineOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        options.dataDir = folder.File("data");
        options.assetDir = FRANDLE_TEST_ASSET_DIR;
        engine = std::make_unique<Engine>(options);
        // ASSERT_TRUE leaves only this function: after a failed Init the game is not installed,
        // yet the caller runs on unless it checks for the failure.
        ASSERT_TRUE(engine->Init());
        GameSetup::Install(*engine, CommandLine {});
    }

    void TearDown() override
    {
        ResetProcess();
        engine.reset();
        Log::SetEnabled(true); // start-up switches the log off for players
    }

    // Declared before engine, so it is destroyed after it and the data folder outlasts its user.
    TempFolder folder;
    std::unique_ptr<Engine> engine;
};
