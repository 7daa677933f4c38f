#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cash_sdk/InitInfo.h"
#include "cash_sdk/QoConfig.h"
#include "cash_sdk/QoJson.h"
#include "platform/runtime/Routine.h"

class QoSdk;

// Fetches the configuration from the service, falls back to the cached copy, and tries again a few
// times before giving up. An attempt fails only when both the service and the cache fail.
class QoConfigManager {
public:
    using LoadConfigFinish = std::function<void(std::optional<QoConfig>)>;

    static constexpr const char* fileName = "qo_config.dat";
    static constexpr int waitSeconds = 10;

    QoConfigManager(QoSdk& mono, LoadConfigFinish finish, InitInfo info)
        : mono(&mono), initInfo(std::move(info)), loadConfigFinish(std::move(finish)) { }

    // Starts the loading routine on the SDK object; the finish callback runs once, in a later frame.
    void LoadConfig();
    // The configuration request as it is signed and sent, with the current clock.
    QoJson::Json BuildRequestBody() const;

    QoSdk* mono { nullptr };
    InitInfo initInfo;
    LoadConfigFinish loadConfigFinish;
    int tryTimes { 3 };
    // Game time of every attempt, for tools and tests.
    std::vector<double> attemptTimes;

private:
    Routine LoadRoutine();
    void Finish(std::optional<QoConfig> cfg);

    bool m_finished { false };
};
