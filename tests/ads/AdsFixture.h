/*
 * Builds the surroundings of the ads tests in SetUp and takes them down in TearDown, with
 * ResetProcess run at both ends so that static state does not pass from one test to the next. Game
 * time moves only when m_app is stepped: its Input phase pumps the web loop, and its Commit phase
 * writes the settings. Frames steps a fixed number of times for timing checks, while RunUntil
 * suits results that depend on the server's answers. Admin, StoredEvents and StoredCount reach the
 * server over their own blocking HTTP client, outside the frame loop.
 */
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/Norakit.h"
#include "ads/WzAdsHandler.h"
#include "ads/WzNorakitHelper.h"
#include "cash/QuillonPPCardHandler.h"
#include "cash_sdk/QoSdk.h"
#include "platform/net/WebRequests.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/MainThreadDispatcher.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/store/FileSystem.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiRuntime.h"
#include "tests/platform/store/TempFolder.h"
#include "tests/support/ServicesProcess.h"

// The ads stack in a headless frame loop with real web requests and a real settings store, against a
// fresh frandle-services on loopback that the ads, attribution, remote configuration and log hosts
// all point to. Each test is a fresh process as far as the ads are concerned.
class AdsFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.f / 60.f;

    // The changes are merged at the top level and overwrite keys of the same name. A null value
    // does not remove its key: it is written to the file as null.
    static std::string DevConfig(const nlohmann::json& changes = nlohmann::json::object())
    {
        nlohmann::json config = {
            { "gameName", "frandle-test" },
            { "androidAttributionkey", "attr-key" },
            { "androidRychannel", "test" },
            { "androidMediationAppid", "app-1" },
            { "androidMediationKey", "key-1" },
            { "androidMediationRewardPlacementId", "rv-placement" },
            { "androidMediationInterstitialPlacementId", "in-placement" },
            { "androidMediationBannePlacementId", "bn-placement" },
            { "debug", true },
        };
        config.update(changes);
        return config.dump();
    }

    void SetUp() override
    {
        ResetProcess();
        FileSystem::SetPersistentDataPath(folder.Path());
        FileSystem::SetAssetPath(FRANDLE_TEST_ASSET_DIR);
        ASSERT_TRUE(SettingsStore::Open(folder.File("settings.db")));
        // A fixed start time makes intervals and dates come out the same on whatever day the tests
        // run.
        Clock::UseManual(DateTime::FromParts(2024, 3, 10, 12, 0, 0), 0);
        Application::SetScreenSize({ 540, 960 });
        m_loop.MakeCurrent();
        m_app.AddPhaseCallback(Application::Phase::Input, [this] {
            m_loop.Step();
            UiRuntime::ProcessInput();
        });
        m_app.AddPhaseCallback(Application::Phase::Draw, [] { UiRuntime::Draw(nullptr); });
        m_app.AddPhaseCallback(Application::Phase::Commit, [] { SettingsStore::I().CommitIfDirty(); });
        std::string error;
        server = ServicesProcess::Start({}, &error);
        ASSERT_NE(server, nullptr) << error;
        ::setenv("FRANDLE_ADS_HOST", server->Url().c_str(), 1);
        ::setenv("FRANDLE_EVENTLOG_HOST", server->Url().c_str(), 1);
        QoSdk::SetHost(server->Url());
        // Written last and with the SDK not yet started, so a test can still replace the file
        // before it calls StartSdk.
        WriteConfig(DevConfig());
    }

    void TearDown() override
    {
        // Runs while the server and the settings store are still there, because scene objects and
        // pending callbacks may use them as they go.
        ResetProcess();
        ::unsetenv("FRANDLE_ADS_HOST");
        ::unsetenv("FRANDLE_EVENTLOG_HOST");
        server.reset();
        SettingsStore::Close();
        Clock::Reset();
    }

    static void ResetProcess()
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        // Runs what is still queued, after the scenes and routines are gone, so that it does not
        // fire inside the next test.
        MainThreadDispatcher::RunPending();
        Input::Reset();
        UiFont::Reset();
        WzAdsHandler::ResetForTests();
        QuillonPPCardHandler::ClearConfig();
        QoSdk::instance = nullptr;
        QoSdk::qoStatus = QoStatus::NOT_INIT;
        Norakit::SetConfigPath({});
        DeviceInfo::OverrideNetworkState(std::nullopt);
        Application::SetApplicationQuitting(false);
    }

    void WriteConfig(const std::string& text)
    {
        // ASSERT_TRUE returns only from this function: a failed write marks the test as failed and
        // leaves the config path unchanged.
        ASSERT_TRUE(FileSystem::WriteAll(folder.File("NorakitConfig.json"), text));
        Norakit::SetConfigPath(folder.File("NorakitConfig.json"));
    }

    // The SDK host and its SDK, started on the next frame.
    Norakit* StartSdk()
    {
        Norakit* sdk = WzNorakitHelper::Initialize();
        Frames(1);
        return sdk;
    }

    // Game time passed is n times dt whatever the wall time, so Frames(60) is one second at the
    // default step.
    void Frames(int n, float dt = DT)
    {
        for (int i = 0; i < n; ++i) {
            m_app.Step(dt);
        }
    }

    // Steps frames of dt until done() holds, for at most 20 s of wall time.
    bool RunUntil(const std::function<bool()>& done, float dt = DT)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the first step, so one that already holds costs no frame.
        // Only wall time is limited; the game time that passes is not.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            // Gives real responses a moment to arrive, as otherwise the frames would spin and game
            // time would run even further ahead of the network.
            m_loop.Wait(1);
            m_app.Step(dt);
        }
        return true;
    }

    bool Admin(const std::string& path, const nlohmann::json& body) const
    {
        httplib::Client client(server->Url());
        const auto result = client.Post(path.c_str(), body.dump(), "application/json");
        // A failed connection and a status other than 200 both come back as false, so callers
        // assert on the result.
        return result && result->status == 200;
    }

    // The records the event log stored, oldest first.
    nlohmann::json StoredEvents() const
    {
        httplib::Client client(server->Url());
        const auto result = client.Get("/admin/events");
        // A failed request also ends as an empty array, which callers can't tell from an empty
        // log, so they poll through RunUntil.
        nlohmann::json events = nlohmann::json::array();
        if (result && result->status == 200) {
            const nlohmann::json body = nlohmann::json::parse(result->body, nullptr, false);
            for (const auto& row : body.value("events", nlohmann::json::array())) {
                events.push_back(row["record"]);
            }
        }
        return events;
    }

    // Fetches the whole log on each call, and compares the name exactly.
    int StoredCount(const std::string& ev) const
    {
        int n = 0;
        for (const auto& record : StoredEvents()) {
            n += record.value("ev", "") == ev;
        }
        return n;
    }

    // Members are destroyed in reverse order: the app, whose callbacks use m_loop, goes before the
    // loop, and the folder goes last, after everything that may have files in it.
    TempFolder folder;
    std::unique_ptr<ServicesProcess> server;
    WebRequests m_loop;
    Application m_app;
};
