/*
 * Drives the cross-promotion code frame by frame in one thread while a real local server answers
 * it. SetUp clears state shared across the process and hooks the web request loop into the
 * application's input phase. A test then calls ServeCatalogue or NetworkDown, which set
 * FRANDLE_PROMO_HOST, before starting work that should use that host. RunUntil advances network
 * and frames together, and RunToEnd builds on it for a single routine. TearDown puts the shared
 * state back.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "crosspromo/WzCrossPromotionHandler.h"
#include "framework/DeploymentConfig.h"
#include "platform/device/Device.h"
#include "platform/net/WebRequests.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/FileSystem.h"
#include "platform/store/SettingsStore.h"
#include "tests/platform/store/TempFolder.h"
#include "tests/support/ServicesProcess.h"

// The promotion in a headless frame loop with real web requests, against frandle-services on
// loopback serving a promotion folder of the test's own; the data folder is a fresh temp folder.
class CrossPromoFixture : public ::testing::Test {
protected:
    static constexpr const char* SECRET = "promotestsecretabc";
    static inline const std::string DEV_VIDEOS = FRANDLE_BINARY_DIR "/promo/videos/";

    void SetUp() override
    {
        // Scene, routines, clock and handler outlive a single test, so leftovers from an earlier
        // one must go before the new data folder is set.
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        WzCrossPromotionHandler::ResetForTests();
        m_previousData = FileSystem::PersistentDataPath();
        FileSystem::SetPersistentDataPath(m_data.Path());
        SettingsStore::I().DeleteKey(Device::INSTALLED_PACKAGES_KEY);
        m_loop.MakeCurrent();
        // Requests advance inside the frame, so stepping the application is enough to move
        // downloads along.
        m_app.AddPhaseCallback(Application::Phase::Input, [this] { m_loop.Step(); });
    }

    void TearDown() override
    {
        // Scene and routines go before the server stops, so no routine is left waiting on a host
        // that has vanished.
        SceneManager::Reset();
        RoutineScheduler::Clear();
        WzCrossPromotionHandler::ResetForTests();
        m_services.reset();
        unsetenv("FRANDLE_PROMO_HOST");
        SettingsStore::I().DeleteKey(Device::INSTALLED_PACKAGES_KEY);
        FileSystem::SetPersistentDataPath(m_previousData);
        Clock::Reset();
    }

    // The served folder: this catalogue and, for each name, a copy of a development video.
    void ServeCatalogue(const std::string& catalogue, const std::vector<std::string>& videos)
    {
        // A failed ASSERT leaves just this helper, not the calling test, which carries on unless
        // it checks for the failure.
        ASSERT_TRUE(FileSystem::WriteAll(m_promo.File("applist_android_video.txt"), catalogue));
        const std::string sources[] = { "Blockaroo", "Tilewind", "MergeGarden" };
        for (size_t i = 0; i < videos.size(); ++i) {
            // Three source videos serve any number of names: the fourth copies the first again.
            const auto bytes = FileSystem::ReadAll(DEV_VIDEOS + sources[i % 3] + ".mp4");
            ASSERT_TRUE(bytes);
            ASSERT_TRUE(FileSystem::WriteAll(m_promo.File("videos/" + videos[i] + ".mp4"), *bytes));
        }
        // A second call replaces files in the folder but keeps the running server, so its address
        // and request records carry on.
        if (!m_services) {
            ServicesProcess::Options options;
            options.args = { "--secret", SECRET, "--promo-dir", m_promo.Path() };
            std::string error;
            m_services = ServicesProcess::Start(options, &error);
            ASSERT_TRUE(m_services) << error;
            setenv("FRANDLE_PROMO_HOST", m_services->Url().c_str(), 1);
        }
    }

    // A host where nothing listens: the network is down.
    void NetworkDown()
    {
        ServicesProcess::Options options;
        options.args = { "--secret", SECRET };
        auto server = ServicesProcess::Start(options);
        ASSERT_TRUE(server);
        // The address is taken while the server runs; once it stops, the port is well formed but
        // has no listener. The server is local to this call, so m_services stays as it was.
        const std::string url = server->Url();
        server->Stop();
        setenv("FRANDLE_PROMO_HOST", url.c_str(), 1);
    }

    WzCrossPromotionHandler& Handler()
    {
        WzCrossPromotionHandler* handler = WzCrossPromotionHandler::Instance();
        EXPECT_NE(handler, nullptr);
        return *handler;
    }

    // Steps frames until done() holds; real time is bounded, not the frame count.
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 30)
    {
        // The condition is tested before the deadline and before any frame, so one that already
        // holds returns true at once. The steady clock is immune to changes of the system time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            m_loop.Wait(2);
            // Game time moves a sixtieth of a second per pass, however long the wait took.
            m_app.Step(1.f / 60.f);
        }
        return true;
    }

    // Runs a routine of the handler to its end.
    bool RunToEnd(Routine routine)
    {
        RoutineHandle handle = Handler().StartRoutine(std::move(routine));
        // False means the time ran out while the routine was still running.
        return RunUntil([&] { return !handle.IsRunning(); });
    }

    size_t RequestCount(const std::string& path) { return m_services ? m_services->Requests(path)["requests"].size() : 0; }

    // Members are destroyed in reverse order: the server goes before the folder it serves, and
    // m_app, whose callback uses m_loop, goes before m_loop.
    TempFolder m_data;
    TempFolder m_promo;
    std::string m_previousData;
    WebRequests m_loop;
    Application m_app;
    std::unique_ptr<ServicesProcess> m_services;
};
