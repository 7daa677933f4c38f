/*
 * Runs the SDK in a frame loop that the test steps by hand, against a service process the test
 * starts itself. A test starts the service first, which also sets the SDK's host, then creates the
 * SDK, calls Init and steps frames until the status leaves INITING. What the SDK reports ends up
 * in the recording UI and in the log, opened and closed lists, to be read afterwards. The SDK's
 * instance, status and timeouts are static, so tear-down resets them for the next test.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cash_sdk/CanShowResult.h"
#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoConfig.h"
#include "cash_sdk/QoDemo.h"
#include "cash_sdk/QoSdk.h"
#include "cash_sdk/QoUIInterface.h"
#include "platform/net/WebRequests.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "tests/cash_sdk/CashSdkTestSupport.h"
#include "tests/support/ServicesProcess.h"

// A UI that records what the SDK asked of it.
class RecordingUI final : public QoUIInterface {
public:
    void OpenQo(const QoConfig& config, QoCallbackManager& manager) override
    {
        ++openCount;
        openedVersion = config.configVersion;
        // Not owned: the pointer is usable only while the manager that was passed in lives.
        callbackManager = &manager;
    }
    void ShowCollectPanel(const std::string& name, const CanShowResult& result) override { offers.push_back({ name, result }); }
    void CollectAdFinish(bool isSuccess) override { videoResults.push_back(isSuccess); }

    int openCount { 0 };
    std::string openedVersion;
    QoCallbackManager* callbackManager { nullptr };
    std::vector<std::pair<std::string, CanShowResult>> offers;
    std::vector<bool> videoResults;
};

// The SDK in a headless frame loop with real web requests, against frandle-services on loopback.
class QoSdkFixture : public CashSdkStoreTest {
protected:
    static constexpr const char* SECRET = "testsecretabcdefgh";
    static constexpr int64_t SERVICE_CLOCK_MS = 1'710'072'000'000; // 2024-03-10 12:00 UTC

    void SetUp() override
    {
        CashSdkStoreTest::SetUp();
        m_loop.MakeCurrent();
        // Stepping the app also moves the web requests on, so a test needs no separate call to
        // step the loop.
        m_app.AddPhaseCallback(Application::Phase::Input, [this] { m_loop.Step(); });
        QoSdk::SetSecret(SECRET);
        QoBase::postTimeoutSeconds = 5;
        QoBase::getTimeoutSeconds = 5;
    }

    void TearDown() override
    {
        // Scene objects and routines go first, so none of them is still running when the service
        // they talk to is stopped.
        SceneManager::Reset();
        RoutineScheduler::Clear();
        QoSdk::instance = nullptr;
        QoSdk::qoStatus = QoStatus::NOT_INIT;
        QoBase::postTimeoutSeconds = QoBase::POST_TIMEOUT_SECONDS;
        QoBase::getTimeoutSeconds = QoBase::GET_TIMEOUT_SECONDS;
        m_services.reset();
        CashSdkStoreTest::TearDown();
    }

    void StartServices(std::vector<std::string> extra = {})
    {
        ServicesProcess::Options options;
        options.args = { "--secret", SECRET, "--clock-ms", std::to_string(SERVICE_CLOCK_MS) };
        options.args.insert(options.args.end(), extra.begin(), extra.end());
        std::string error;
        m_services = ServicesProcess::Start(options, &error);
        ASSERT_TRUE(m_services) << error;
        QoSdk::SetHost(m_services->Url());
    }

    // A host with nothing listening: the service is down.
    void ServiceDown()
    {
        // The service really runs for a moment to obtain a valid address; the URL is copied out
        // before the process object is destroyed.
        StartServices();
        const std::string url = m_services->Url();
        m_services->Stop();
        m_services.reset();
        QoSdk::SetHost(url);
    }

    QoSdk* CreateSdk()
    {
        GameObject* object = GameObject::Create("QoSdk");
        QoSdk* sdk = object->AddComponent<QoSdk>(true);
        // The UI and the log delegate both refer to this fixture's members, so they are valid only
        // while the fixture exists.
        QoSdk::SetQoUIInterface(&m_ui);
        QoSdk::SetCollectLogDelegate([this](const std::string& name, const QoSdk::LogParams& param) { m_logs.push_back({ name, param }); });
        return sdk;
    }

    void Init(InitInfo info = QoDemo::DevelopmentInitInfo())
    {
        QoSdk::Init(
            std::move(info), [this](const QoConfig& cfg) { m_opened.push_back(cfg.configVersion); },
            [this](const std::string& msg) { m_closed.push_back(msg); });
    }

    // Steps frames of `dt` game seconds until done() holds; real time is bounded, not the frame count.
    bool RunUntil(const std::function<bool()>& done, float dt = 0.05f, double realSeconds = 20)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        // done() is tested before the first step, so a condition that already holds runs no frame
        // at all.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            // The wait gives sockets real time, while dt is game time only: ten frames at 0.5 pass
            // five game seconds however briefly they last.
            m_loop.Wait(2);
            m_app.Step(dt);
        }
        return true;
    }

    // True means only that the status is no longer INITING; a closed SDK also counts, so callers
    // check the status themselves.
    bool RunUntilSettled(float dt = 0.5f) { return RunUntil([] { return QoSdk::qoStatus != QoStatus::INITING; }, dt); }

    // Steps a few frames so that any late answer would have arrived.
    void Drain(int frames = 20)
    {
        // The default 20 frames at 0.05 move the game on by one second.
        for (int i = 0; i < frames; ++i) {
            m_loop.Wait(5);
            m_app.Step(0.05f);
        }
    }

    std::string CacheText() const { return QoBase::LoadFile("qo_config.dat").value_or(""); }

    // Declared before m_app and so destroyed after it, because the app's Input callback uses this
    // loop.
    WebRequests m_loop;
    Application m_app;
    std::unique_ptr<ServicesProcess> m_services;
    RecordingUI m_ui;
    std::vector<std::pair<std::string, QoSdk::LogParams>> m_logs;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_closed;
};
