/*
 * Runs the game and a local services process side by side for the cash tests. StartCash brings the
 * services up with the given rules, points QoSdk at them and steps the game until the
 * configuration callback has enabled QuillonPPCardHandler. Tests then press buttons by name and
 * use RunUntil to let frames and replies advance together. TearDown also clears the SDK's statics,
 * which the base fixture does not reset.
 */
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "cash/QuillonPPCardHandler.h"
#include "cash/UIPPAdd.h"
#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoDemo.h"
#include "cash_sdk/QoSdk.h"
#include "core/HomeManager.h"
#include "core/UserData.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "tests/app/GameEngineFixture.h"
#include "tests/support/ServicesProcess.h"
#include "ui/UIHandler.h"

// The game in-process at phone size with its UI root, and the cash-out SDK started against
// frandle-services on loopback as the attribution path starts it: the configuration goes to
// QuillonPPCardHandler and the balance mirror follows. Screenshots go to build/<preset>/screenshots.
class CashGameFixture : public GameEngineFixture {
protected:
    // Handed to both ends by StartCash: to the services on their command line and to the SDK
    // through SetSecret.
    static constexpr const char* SECRET = "cashtestsecretabcd";

    void SetUp() override
    {
        StartEngine(540, 960);
        UserData::Init();
        // Offers and raised events are static and outlive a test, and ResetProcess does not cover
        // them.
        UIPPAdd::ClearOffers();
        UIPPAdd::ClearRaisedEvents();
        std::filesystem::create_directories(ShotDir());
    }

    void TearDown() override
    {
        UIPPAdd::ClearOffers();
        UIPPAdd::ClearRaisedEvents();
        // An empty listener replaces one a test may have set, so no later balance change calls
        // into a finished test.
        QoAchievementManager::SetCashListener({});
        GameEngineFixture::TearDown();
        // Cleared after the base TearDown has destroyed the engine, so the next test starts with
        // no SDK object and the status NOT_INIT.
        QoSdk::instance = nullptr;
        QoSdk::qoStatus = QoStatus::NOT_INIT;
        // The services go last, when no engine is left to call them.
        m_services.reset();
    }

    static std::string ShotDir() { return FRANDLE_BINARY_DIR "/screenshots"; }
    void Keep(const std::string& name)
    {
        const std::string path = ShotDir() + "/" + name + ".png";
        ASSERT_TRUE(engine->SaveScreenshot(path));
    }

    static nlohmann::json DevRules()
    {
        // Read from the source tree. If the file is missing the text stays empty and parse throws,
        // which fails the test.
        std::ifstream in(std::string(FRANDLE_SOURCE_DIR) + "/assets/cashout/dev_rules.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    }

    // A pop rule that answers every `event` with a fixed amount of cents.
    static nlohmann::json FixedRule(const std::string& event, int cents, const std::string& pick = "direct")
    {
        // The amount travels as text: 250 cents becomes "250".
        return { { "name", "event_with_interval" }, { "style", "direct" }, { "pick_condition", pick }, { "param", "0" }, { "event", event },
            { "coin_rule_name", "fixed_coin" }, { "coin_num", std::to_string(cents) } };
    }

    // The development rules with these pop rules instead of theirs.
    static nlohmann::json RulesWith(const std::vector<nlohmann::json>& popRules)
    {
        nlohmann::json rules = DevRules();
        // DevRules parses the file anew on each call, so this change stays in the returned copy.
        rules["data"]["pop_rules"] = popRules;
        return rules;
    }

    void LoadHome()
    {
        ASSERT_TRUE(SceneManager::LoadSceneNow(HomeManager::HOME_SCENE));
        engine->StepSeconds(1);
        ASSERT_NE(UIPPAdd::I(), nullptr);
    }

    // Services up with these rules, the SDK object made and started; returns once it is open.
    void StartCash(const nlohmann::json& rules)
    {
        ServicesProcess::Options options;
        options.args = { "--secret", SECRET };
        std::string error;
        m_services = ServicesProcess::Start(options, &error);
        ASSERT_TRUE(m_services) << error;
        // The rules are in place before QoSdk::Init, so the first configuration the SDK gets is
        // already based on them.
        ASSERT_TRUE(m_services->SetRules(rules.dump()));
        QoSdk::SetHost(m_services->Url());
        QoSdk::SetSecret(SECRET);
        // Placed in the persistent scene so that loading another scene, as LoadHome does, leaves
        // the SDK running.
        GameObject* object = GameObject::Create("QoSdk", SceneManager::PersistentScene());
        object->AddComponent<QoSdk>();
        QuillonPPCardHandler::Start();
        QoSdk::Init(
            QoDemo::DevelopmentInitInfo(),
            [](const QoConfig& cfg) {
                // The configuration is set first, so that the balance copied into UserData is read
                // with it in force.
                QuillonPPCardHandler::SetQoConfig(cfg);
                UserData::SetUSD(QuillonPPCardHandler::GetCash(0));
            },
            [](const std::string&) { QuillonPPCardHandler::ClearQoConfig(); });
        // Init can return before the configuration has arrived; its callback needs frames to run,
        // so the game is stepped until the feature is on.
        ASSERT_TRUE(RunUntil([] { return QuillonPPCardHandler::IsPPEnabled(); }));
    }

    // Steps frames of real play until done() holds; bounded in real time, not in frames.
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 20)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        // The condition is tested before the clock, so one that already holds costs no frame, and
        // one met by the last frame still counts.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            engine->StepFrames(1);
            // Headless frames run faster than real time; the short sleep leaves the services time
            // to answer and keeps the loop from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Null both when the child is missing and when it has no Button.
    static Button* FindButton(const Component& page, const char* name)
    {
        Transform* t = page.GetTransform().Find(name);
        return t ? t->GetGameObject().GetComponent<Button>() : nullptr;
    }

    static void Press(const Component& page, const char* name)
    {
        Button* button = FindButton(page, name);
        ASSERT_NE(button, nullptr) << name;
        // Calls the button directly instead of sending a tap through Input, so its position and
        // what covers it play no part.
        button->Press();
    }

    // False for a missing child, and also for one whose parent is inactive.
    static bool IsShown(const Component& page, const char* name)
    {
        Transform* t = page.GetTransform().Find(name);
        return t && t->GetGameObject().IsActiveInHierarchy();
    }

    // A temporary manager will do, because the balance is not held in the object.
    static int32_t SdkCash() { return QoAchievementManager().GetCash(); }

    // Null until StartCash, so a test that never calls it starts no process.
    std::unique_ptr<ServicesProcess> m_services;
};
