// frandle-tool cashout open|redeem: the cash-out SDK run headless against a service.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

#include "cash_sdk/CanShowResult.h"
#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoCallbackManager.h"
#include "cash_sdk/QoConfig.h"
#include "cash_sdk/QoDemo.h"
#include "cash_sdk/QoJson.h"
#include "cash_sdk/QoSdk.h"
#include "cash_sdk/QoStore.h"
#include "cash_sdk/QoUIInterface.h"
#include "platform/net/WebRequests.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/FileSystem.h"
#include "platform/store/SettingsStore.h"
#include "tools/tool/Command.h"

namespace {

constexpr const char* USAGE =
    "cashout open|redeem: the cash-out SDK run headless against a service\n"
    "usage: frandle-tool cashout open --host URL [--data-dir DIR] [--secret S] [--timeout SECONDS] [--debug]\n"
    "       frandle-tool cashout redeem --host URL [--data-dir DIR] --item g0 --email E --account A [--secret S]\n"
    "runs the cash-out SDK with a development start record until it opens or closes and prints JSON;\n"
    "DIR defaults to the game's data folder, the secret to the deployment setting\n";

int Fail(const std::string& what) { return ToolCommand::Fail("cashout", what); }

// 0 when the options a run needs are there, else the exit code after a one-line reason.
int CheckRunOptions(const std::vector<std::string>& args)
{
    if (ToolCommand::Option(args, "--host").empty()) {
        // args[0] exists: Cashout refuses an empty list before it calls a command.
        return Fail(args[0] + " needs --host URL");
    }
    // Leaving the option out is fine; naming it without a folder is an error, so a slip does not
    // pass for a wish to use the default folder.
    if (ToolCommand::HasFlag(args, "--data-dir") && ToolCommand::Option(args, "--data-dir").empty()) {
        return Fail("--data-dir needs a folder");
    }
    return 0;
}

// The SDK needs a UI before it opens; a tool has none to show.
class HeadlessUI final : public QoUIInterface {
public:
    // The SDK's calls are accepted and ignored; the commands read the outcome from the SDK's
    // status and callbacks instead.
    void OpenQo(const QoConfig&, QoCallbackManager&) override { }
    void ShowCollectPanel(const std::string&, const CanShowResult&) override { }
    void CollectAdFinish(bool) override { }
};

// One headless run: frame loop, web requests, the player's store in the data folder, and the SDK.
class HeadlessSdk {
public:
    // The order matters: the folder and the store come first, then host and secret, and the SDK is
    // created and started last, when all it is given is in place. False means the store did not
    // open; no SDK object exists then, and the callers return without Stop.
    bool Start(const std::vector<std::string>& args)
    {
        const std::string host = ToolCommand::Option(args, "--host");
        const std::string dir = ToolCommand::DataDir(args);
        Log::SetEnabled(ToolCommand::HasFlag(args, "--debug"));
        FileSystem::CreateDirectories(dir);
        FileSystem::SetPersistentDataPath(dir);
        if (!SettingsStore::Open(FileSystem::Join(dir, "settings.db"))) {
            std::fprintf(stderr, "frandle-tool cashout: cannot open the settings store in %s\n", dir.c_str());
            return false;
        }
        QoSdk::SetHost(host);
        // Without the option, or with an empty one, the SDK's own secret setting stays in force.
        if (const std::string secret = ToolCommand::Option(args, "--secret"); !secret.empty()) {
            QoSdk::SetSecret(secret);
        }
        m_loop.MakeCurrent();
        // These callbacks run from m_app.Step, so web requests advance and changed settings are
        // committed only while RunUntil is stepping frames. The first one captures this, so the
        // object must not move after Start.
        m_app.AddPhaseCallback(Application::Phase::Input, [this] { m_loop.Step(); });
        m_app.AddPhaseCallback(Application::Phase::Commit, [] { SettingsStore::I().CommitIfDirty(); });
        GameObject* object = GameObject::Create("QoSdk");
        m_sdk = object->AddComponent<QoSdk>(ToolCommand::HasFlag(args, "--debug"));
        // The SDK gets the address of a member, so this object has to outlive its use of the UI.
        // It is set before Init for the reason given at HeadlessUI.
        QoSdk::SetQoUIInterface(&m_ui);
        QoSdk::Init(QoDemo::DevelopmentInitInfo(), nullptr, nullptr);
        return true;
    }

    // Steps frames in real time until done() holds or the time is up.
    bool RunUntil(const std::function<bool()>& done, double seconds)
    {
        using Clock = std::chrono::steady_clock;
        // A steady clock, so a change of the system time neither shortens nor lengthens the run.
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        auto last = Clock::now();
        // The condition is tested before the time, so one that already holds succeeds even with a
        // limit of 0 seconds.
        while (!done()) {
            if (Clock::now() > until) {
                return false;
            }
            m_loop.Wait(10);
            const auto now = Clock::now();
            // The frame gets the real time since the previous one, waiting included, so time
            // inside the SDK keeps pace with the limit here.
            m_app.Step(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        return true;
    }

    // Until the SDK opens or closes, and the day check has had its answer.
    void Settle(double seconds)
    {
        // The result is dropped on purpose: after a timeout the callers go on and report whatever
        // status the SDK has reached.
        RunUntil([this] { return QoSdk::qoStatus != QoStatus::INITING && m_sdk->achievementManager->worldTimeFinished; }, seconds);
    }

    QoJson::Json Counters() const
    {
        QoJson::Json counters = QoJson::Json::object();
        for (const auto& [key, value] : QoStore::GetAll()) {
            counters[key] = value;
        }
        return counters;
    }

    // The store is flushed first and closed last, so whatever the scene and routine clean-up
    // touches still finds it open.
    void Stop()
    {
        SettingsStore::I().Flush();
        SceneManager::Reset();
        RoutineScheduler::Clear();
        SettingsStore::Close();
    }

    QoSdk* Sdk() const { return m_sdk; }

private:
    // Declared before m_app and therefore destroyed after it, since the app's Input callback
    // refers to this member.
    WebRequests m_loop;
    Application m_app;
    HeadlessUI m_ui;
    // Null until Start has created the component; the pointer is not deleted here, and the
    // commands do not use it after Stop.
    QoSdk* m_sdk { nullptr };
};

// Seconds. stod reads the number at the front, so "30s" gives 30; text without one, or a value out
// of range, throws and gives 60.
double TimeoutOption(const std::vector<std::string>& args)
{
    try {
        return std::stod(ToolCommand::Option(args, "--timeout", "60"));
    } catch (...) {
        return 60;
    }
}

// The exit code is 0 whenever the run could start, even if the SDK closed or was still starting at
// the timeout. A script has to read "status" in the JSON; "config_version" is empty when there is
// no configuration.
int Open(const std::vector<std::string>& args)
{
    if (const int bad = CheckRunOptions(args)) {
        return bad;
    }
    HeadlessSdk run;
    if (!run.Start(args)) {
        return 1;
    }
    run.Settle(TimeoutOption(args));
    QoJson::Json out = QoJson::Json::object();
    out["status"] = QoStatusName(QoSdk::qoStatus);
    out["config_version"] = run.Sdk()->GetQoConfig() ? run.Sdk()->GetQoConfig()->configVersion : "";
    out["counters"] = run.Counters();
    // Text in the output may come from the service; bytes that are not UTF-8 are replaced, where a
    // strict dump would throw.
    std::cout << out.dump(2, ' ', false, QoJson::Json::error_handler_t::replace) << "\n";
    run.Stop();
    return 0;
}

// Wrong options end with a one-line reason before the SDK is started. After a successful start one
// JSON object is printed in each case, with "outcome" accepted, refused or failed and the balance,
// and the exit code is 0 only for accepted.
int Redeem(const std::vector<std::string>& args)
{
    const std::string itemName = ToolCommand::Option(args, "--item");
    const std::string email = ToolCommand::Option(args, "--email");
    const std::string account = ToolCommand::Option(args, "--account");
    if (const int bad = CheckRunOptions(args)) {
        return bad;
    }
    // The pairs point at the strings above instead of copying them; the first empty one in this
    // order is the one reported.
    for (const auto& [name, value] : { std::pair { "--item", &itemName }, { "--email", &email }, { "--account", &account } }) {
        if (value->empty()) {
            return Fail(std::string("redeem needs ") + name);
        }
    }
    // The same checks the redeem panel makes before it sends anything.
    if (!QoBase::CheckEmail(email) || !QoBase::CheckEmail(account)) {
        // The account has to pass the same check as the email. If the email passes here, the
        // account must be the one that failed.
        return Fail(std::string(QoBase::CheckEmail(email) ? "--account" : "--email") + " is not an address of the accepted form");
    }
    HeadlessSdk run;
    if (!run.Start(args)) {
        return 1;
    }
    run.Settle(TimeoutOption(args));
    QoJson::Json out = QoJson::Json::object();
    // Failure is the starting value; only the accepted callback below changes it.
    int exitCode = 1;
    const std::optional<QoConfig>& cfg = run.Sdk()->GetQoConfig();
    const QoItem* item = nullptr;
    if (cfg) {
        for (const QoItem& candidate : cfg->items) {
            if (candidate.name == itemName) {
                // Points into the SDK's configuration, not to a copy, so it is valid only while
                // that configuration stays in place. With duplicate names the first item wins.
                item = &candidate;
                break;
            }
        }
    }
    // Tested before the item, because without an open SDK a missing item is likely just a
    // consequence, and the status is the more useful message. Code 0 goes with the failures found
    // in this function, where no callback supplied a code.
    if (QoSdk::qoStatus != QoStatus::QO_OPEN) {
        out["outcome"] = "failed";
        out["code"] = 0;
        out["message"] = std::string("the SDK did not open: ") + QoStatusName(QoSdk::qoStatus);
    } else if (!item) {
        out["outcome"] = "failed";
        out["code"] = 0;
        out["message"] = "no item " + itemName + " in the configuration";
    } else {
        bool done = false;
        // The answer arrives through one of the two callbacks, and RunUntil below keeps the frames
        // going until then. Both write to done, out and exitCode by reference, so these locals
        // must live through the whole wait.
        run.Sdk()->qoCallbackManager->SendReview(
            *run.Sdk(), email, account, *item,
            [&](const std::string& id) {
                out["outcome"] = "accepted";
                out["review_id"] = id;
                exitCode = 0;
                done = true;
            },
            [&](int64_t code, const std::string& message) {
                // One callback reports both kinds of failure, so the message text is what tells a
                // refusal by the service from a request that failed.
                out["outcome"] = message == QoCallbackManager::REFUSED_MESSAGE ? "refused" : "failed";
                out["code"] = code;
                out["message"] = message;
                done = true;
            });
        // Five seconds more than the SDK's own request limit, so its timeout normally comes
        // through the callback with a proper reason, and "no answer" is the last resort.
        if (!run.RunUntil([&] { return done; }, QoBase::POST_TIMEOUT_SECONDS + 5)) {
            out["outcome"] = "failed";
            out["code"] = 0;
            out["message"] = "no answer";
        }
    }
    // Read after the answer and before Stop, so it includes a change the review has made by then;
    // 0 when nothing is stored.
    out["balance"] = QoStore::GetInt(QoAchievementManager::CASH_AMOUNT, 0);
    std::cout << out.dump(2, ' ', false, QoJson::Json::error_handler_t::replace) << "\n";
    run.Stop();
    return exitCode;
}

// The first argument names the command and stays in the list that Open and Redeem receive, where
// the error texts use it.
int Cashout(const std::vector<std::string>& args)
{
    if (args.empty()) {
        return Fail("missing a command, open or redeem");
    }
    if (args[0] == "open") {
        return Open(args);
    }
    if (args[0] == "redeem") {
        return Redeem(args);
    }
    return Fail("unknown command '" + args[0] + "', open or redeem");
}

} // namespace

FRANDLE_TOOL_COMMAND(cashout, Cashout, USAGE);
