/*
 * Runs the SDK from start to reward events through one static instance and a static status. Awake
 * claims the instance, Init begins loading the configuration, and LoadConfigFinish later moves the
 * status from INITING to QO_OPEN or QO_CLOSE, or leaves it when there is no UI or the pop rules
 * are unreadable. ShowCollectWithEvent and CollectAdFinish do nothing unless the status is
 * QO_OPEN. The UI, ad and log setters need the instance, so they must come after Awake, and the UI
 * before the configuration arrives.
 */
#include "cash_sdk/QoSdk.h"

#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoDeployment.h"
#include "cash_sdk/QoJson.h"
#include "cash_sdk/QoStore.h"
#include "platform/runtime/GameObject.h"

namespace {

// An unset optional means not resolved yet; a host that is an empty string counts as resolved and
// is not looked up again.
std::optional<std::string>& HostSetting()
{
    static std::optional<std::string> host;
    return host;
}

std::optional<std::string>& SecretSetting()
{
    static std::optional<std::string> secret;
    return secret;
}

QoJson::Json ToJson(const QoSdk::LogParams& param)
{
    QoJson::Json json = QoJson::Json::object();
    for (const auto& [key, value] : param) {
        json[key] = value;
    }
    return json;
}

constexpr size_t MAX_RECORDED_LOGS = 100;

} // namespace

const std::string& QoSdk::Host()
{
    if (!HostSetting()) {
        HostSetting() = QoDeployment::Host();
    }
    return *HostSetting();
}

void QoSdk::SetHost(std::string host)
{
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    HostSetting() = std::move(host);
}

const std::string& QoSdk::Secret()
{
    if (!SecretSetting()) {
        // Cached after the first lookup, so a later change in the deployment settings has no
        // effect; SetSecret called earlier avoids the lookup altogether.
        SecretSetting() = QoDeployment::Secret();
    }
    return *SecretSetting();
}

void QoSdk::SetSecret(std::string secret) { SecretSetting() = std::move(secret); }

void QoSdk::Awake()
{
    // A second object, for instance from a scene loaded again, destroys itself and returns before
    // it can replace the instance or create managers of its own.
    if (instance && instance != this) {
        QoBase::LogAlways("qo:object exists!");
        m_duplicate = true;
        GameObject::Destroy(&GetGameObject());
        return;
    }
    if (!GetGameObject().GetParent()) {
        GameObject::DontDestroyOnLoad(&GetGameObject());
    }
    instance = this;
    QoBase::debug = debug;
    qoCallbackManager = std::make_unique<QoCallbackManager>(this);
    achievementManager = std::make_unique<QoAchievementManager>(*this);
}

void QoSdk::OnDestroy()
{
    // A destroyed duplicate is not the instance, so it must not reset the state of the live
    // object.
    if (instance == this) {
        instance = nullptr;
        qoStatus = QoStatus::NOT_INIT;
    }
}

void QoSdk::Init(InitInfo info, OpenQoSuccess success, OpenQoFail fail)
{
    if (!instance) {
        QoBase::LogAlways("qo:Init called before the SDK object exists");
        return;
    }
    // Every Init keeps its callbacks; only the first one starts the SDK.
    instance->openQoSuccess = std::move(success);
    instance->openQoFail = std::move(fail);
    instance->InnerInit(std::move(info));
}

void QoSdk::InnerInit(InitInfo info)
{
    // A second Init drops its info and starts no new load, even after QO_CLOSE, as hasInit stays
    // set.
    if (hasInit) {
        return;
    }
    initInfo = std::move(info);
    QoBase::Log("init the sdk object!");
    hasInit = true;
    qoStatus = QoStatus::INITING;
    qoConfigManager = std::make_unique<QoConfigManager>(
        *this, [this](std::optional<QoConfig> cfg) { LoadConfigFinish(std::move(cfg)); }, initInfo);
    qoConfigManager->LoadConfig();
}

void QoSdk::SetQoUIInterface(QoUIInterface* ui)
{
    if (!instance) {
        return;
    }
    instance->m_ui = ui;
    // The interface need not be an engine object. If the cast gives null, no handle can watch it,
    // and its owner must keep it alive or register null before it goes.
    Object* object = dynamic_cast<Object*>(ui);
    instance->m_uiIsObject = object != nullptr;
    instance->m_uiLife = Handle<Object>(object);
}

QoUIInterface* QoSdk::GetUIInterface() const
{
    if (m_uiIsObject && !m_uiLife) {
        return nullptr;
    }
    return m_ui;
}

void QoSdk::SetShowAdDelegate(ShowRewardAd delegate)
{
    if (instance) {
        instance->showRewardAdDelegate = std::move(delegate);
    }
}

void QoSdk::SetCollectLogDelegate(CollectLog delegate)
{
    if (instance) {
        instance->collectLog = std::move(delegate);
    }
}

void QoSdk::Close()
{
    // Set before the callback so that it sees QO_CLOSE.
    qoStatus = QoStatus::QO_CLOSE;
    if (openQoFail) {
        openQoFail(CLOSE_MESSAGE);
    }
}

void QoSdk::LoadConfigFinish(std::optional<QoConfig> cfg)
{
    if (!cfg) {
        Close();
        return;
    }
    qoConfig = std::move(cfg);
    // Sent before the check, so a configuration that keeps the SDK closed is reported too, with
    // is_open "0".
    UploadLog("qo_open", { { "qo_sdk_version", QO_SDK_VERSION }, { "is_open", qoConfig->IsOK() ? "1" : "0" } });
    if (!qoConfig->IsOK()) {
        Close();
        return;
    }
    // Neither callback runs in this case, and the status stays INITING.
    if (!OpenQo()) {
        return;
    }
    // Must precede the callback: a reward event raised inside openQoSuccess would otherwise be
    // ignored.
    qoStatus = QoStatus::QO_OPEN;
    if (openQoSuccess) {
        openQoSuccess(*qoConfig);
    }
    const QoStore::Entries all = achievementManager->GetAllAchievement();
    QoJson::Json counters = QoJson::Json::object();
    for (const auto& [key, value] : all) {
        counters[key] = value;
    }
    UploadLog("qo_status", { { "archieves", all.empty() ? std::string() : QoJson::Write(counters) } });
}

bool QoSdk::OpenQo()
{
    QoUIInterface* ui = GetUIInterface();
    QoBase::LogAlways(std::string("qo:open with ui ") + (ui ? "registered" : "none"));
    QoBase::LogAlways("qo:open with config " + QoJson::Write(qoConfig->ToJson()));
    QoBase::LogAlways(std::string("qo:open with callback manager ") + (qoCallbackManager ? "ready" : "none"));
    if (!ui) {
        QoBase::LogAlways("qo:no UI interface is registered; the SDK stays initialising");
        return false;
    }
    // The UI hears of the opening first; rules that cannot be read then leave the SDK initialising,
    // so it offers nothing, but the UI has the configuration.
    ui->OpenQo(*qoConfig, *qoCallbackManager);
    std::string error;
    qoPopManager = QoPopManager::Create(*qoConfig, error);
    if (!qoPopManager) {
        QoBase::LogAlways("qo:the pop rules cannot be read, the SDK stays initialising: " + error);
        return false;
    }
    return true;
}

void QoSdk::ShowCollectWithEvent(const std::string& name)
{
    if (!instance || qoStatus != QoStatus::QO_OPEN || !instance->qoPopManager) {
        return;
    }
    const CanShowResult result = instance->qoPopManager->CanShow(name);
    if (!result.canShow) {
        QoBase::Log("event " + name + " can't show as the poprule block.besause " + result.reason);
        return;
    }
    if (QoUIInterface* ui = instance->GetUIInterface()) {
        ui->ShowCollectPanel(name, result);
    }
}

void QoSdk::CollectAdFinish(bool isSuccess)
{
    if (!instance || qoStatus != QoStatus::QO_OPEN) {
        return;
    }
    // Counted and saved before the UI is told, so counters it reads already include this video; a
    // failed video changes no counter here, but the UI still hears of it.
    if (isSuccess) {
        instance->achievementManager->AddAchievement(QoAchievementManager::SHOW_AD_NUMBER, 1)
            .AddAchievement(QoAchievementManager::TODAY_SHOW_AD_NUMBER, 1)
            .Save();
    }
    if (QoUIInterface* ui = instance->GetUIInterface()) {
        ui->CollectAdFinish(isSuccess);
    }
}

void QoSdk::UploadLog(const std::string& eventName, const LogParams& param)
{
    if (QoBase::debug) {
        QoBase::Log("upload log:" + eventName + " " + QoJson::Write(ToJson(param)));
    }
    if (!instance) {
        return;
    }
    // Makes room first, so the list stays at a hundred: the 101st event removes the oldest.
    if (instance->uploadedLogs.size() >= MAX_RECORDED_LOGS) {
        instance->uploadedLogs.erase(instance->uploadedLogs.begin());
    }
    instance->uploadedLogs.push_back({ eventName, param });
    if (instance->collectLog) {
        instance->collectLog(eventName, param);
    }
}

void QoSdk::SaveStore() { QoStore::Save(); }

QoAchievementManager* QoSdk::GetAchievementManager() { return instance ? instance->achievementManager.get() : nullptr; }

const InitInfo& QoSdk::GetInitInfo()
{
    // Lets the function return a reference without an instance; static, since an ordinary local
    // would be gone on return.
    static const InitInfo none;
    return instance ? instance->initInfo : none;
}

void QoSdk::TryToPlayAd(const std::string& eventName)
{
    if (showRewardAdDelegate) {
        showRewardAdDelegate(eventName);
    }
}
