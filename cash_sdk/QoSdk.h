#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cash_sdk/InitInfo.h"
#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoCallbackManager.h"
#include "cash_sdk/QoConfig.h"
#include "cash_sdk/QoConfigManager.h"
#include "cash_sdk/QoPopManager.h"
#include "cash_sdk/QoStatus.h"
#include "cash_sdk/QoUIInterface.h"
#include "platform/runtime/Component.h"

// The cash-out SDK's entry object: one per process, kept across scene loads. The host registers its
// UI and callbacks, starts it with Init, then raises reward events and reports finished videos.
class QoSdk : public Component {
public:
    using OpenQoSuccess = std::function<void(const QoConfig&)>;
    using OpenQoFail = std::function<void(const std::string& msg)>;
    using ShowRewardAd = std::function<void(const std::string& eventName)>;
    using LogParams = std::map<std::string, std::string>;
    using CollectLog = std::function<void(const std::string& eventName, const LogParams& param)>;

    static constexpr const char* LEVEL_ACHIEVEMENT = "level_up";
    static constexpr const char* MISSION_COMPLETE = "mission_complete";
    static constexpr const char* QO_SDK_VERSION = "v0.0.5";
    static constexpr const char* CLOSE_MESSAGE = "did not pass the rule";

    QoSdk() = default;
    // The debug switch is a scene setting: it must be known when the object is created.
    explicit QoSdk(bool debugOn) : debug(debugOn) { }

    // The service host (a deployment setting unless set here) and its three endpoints.
    static const std::string& Host();
    static void SetHost(std::string host);
    static std::string RUlE_URL() { return Host() + "/v1/rule/get"; }
    static std::string CASH_URL() { return Host() + "/v1/cash/review"; }
    static std::string TIME_UTL() { return Host() + "/timestamp"; }
    // The signing secret (a deployment setting unless set here); it is never logged or sent.
    static const std::string& Secret();
    static void SetSecret(std::string secret);

    static inline QoSdk* instance { nullptr };
    static inline QoStatus qoStatus { QoStatus::NOT_INIT };

    static void Init(InitInfo info, OpenQoSuccess success, OpenQoFail fail);
    static void SetQoUIInterface(QoUIInterface* ui);
    static void SetShowAdDelegate(ShowRewardAd delegate);
    static void SetCollectLogDelegate(CollectLog delegate);
    static void ShowCollectWithEvent(const std::string& name);
    static void CollectAdFinish(bool isSuccess);
    static void UploadLog(const std::string& eventName, const LogParams& param);
    static void SaveStore();
    static QoAchievementManager* GetAchievementManager();
    static const InitInfo& GetInitInfo();

    const std::optional<QoConfig>& GetQoConfig() const { return qoConfig; }
    void TryToPlayAd(const std::string& eventName);
    void InnerInit(InitInfo info);
    QoUIInterface* GetUIInterface() const;

    // Set in the scene before the object is created; copied to QoBase::debug.
    bool debug { false };
    InitInfo initInfo;
    std::optional<QoConfig> qoConfig;
    bool hasInit { false };
    ShowRewardAd showRewardAdDelegate;
    CollectLog collectLog;
    std::unique_ptr<QoCallbackManager> qoCallbackManager;
    std::unique_ptr<QoAchievementManager> achievementManager;
    std::unique_ptr<QoConfigManager> qoConfigManager;
    std::unique_ptr<QoPopManager> qoPopManager;
    OpenQoSuccess openQoSuccess;
    OpenQoFail openQoFail;

    // Every analytics event this object emitted (the latest hundred), for tools and tests.
    struct UploadedLog {
        std::string eventName;
        LogParams param;
    };
    std::vector<UploadedLog> uploadedLogs;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadConfigFinish(std::optional<QoConfig> cfg);
    bool OpenQo();
    void Close();

    QoUIInterface* m_ui { nullptr };
    // Watches the UI when it is an engine object, so a destroyed page is never called.
    Handle<Object> m_uiLife;
    bool m_uiIsObject { false };
    bool m_duplicate { false };
};
