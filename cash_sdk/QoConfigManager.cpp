/*
 * Loads the configuration from the service, with a cached file as fallback, and hands the result
 * to a finish callback. Each round of the routine posts a request, tries the file if no usable
 * answer came, and waits before the next round. It ends at the first text that parses or when the
 * tries run out. Every end of the routine goes through Finish, whose flag LoadConfig reads after
 * the start call.
 */
#include "cash_sdk/QoConfigManager.h"

#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoSdk.h"
#include "platform/device/Device.h"
#include "platform/runtime/Clock.h"

// Built anew for each round, so a retry carries a current timestamp.
QoJson::Json QoConfigManager::BuildRequestBody() const
{
    using Json = QoJson::Json;
    Json body = Json::object();
    body["device_id"] = initInfo.deviceId;
    body["idfa"] = initInfo.idfa;
    body["isVPN"] = "false";
    body["timezone"] = QoBase::GetTimeZone();
    body["channel"] = initInfo.channel;
    Json device = Json::object();
    device["country"] = Device::Region();
    device["language"] = Device::SystemLanguage();
    device["brand"] = "";
    device["model"] = Device::Model();
    device["system"] = "android";
    device["system_ver"] = Device::OperatingSystem();
    body["device_info"] = std::move(device);
    Json package = Json::object();
    package["pn"] = Device::AppIdentifier();
    package["game_version"] = initInfo.gameVersion;
    package["game_id"] = initInfo.gameId;
    body["package_info"] = std::move(package);
    body["sdk_version"] = QoSdk::QO_SDK_VERSION;
    // Whole seconds turned into milliseconds and sent as text: 1700000000 becomes "1700000000000".
    // The cast comes before the multiplication, so the product is 64-bit.
    body["timestamp"] = std::to_string(static_cast<int64_t>(QoBase::ToTimestamp(Clock::UtcNow())) * 1000);
    return body;
}

void QoConfigManager::LoadConfig()
{
    if (!mono->StartRoutine(LoadRoutine())) {
        // The routine ends within the start call only when it has already finished; otherwise the
        // host object could not run it at all.
        if (!m_finished) {
            QoBase::LogAlways("qo:the configuration could not be loaded: the SDK object is inactive");
        }
    }
}

// `cfg` is none when the tries ran out. The flag is set first, so it holds even when no callback
// is set.
void QoConfigManager::Finish(std::optional<QoConfig> cfg)
{
    m_finished = true;
    if (loadConfigFinish) {
        loadConfigFinish(std::move(cfg));
    }
}

Routine QoConfigManager::LoadRoutine()
{
    for (;;) {
        attemptTimes.push_back(Clock::GameTime());
        const std::string url = QoSdk::RUlE_URL();
        const std::string body = QoJson::Write(BuildRequestBody());
        QoBase::Log("read to send " + url + " " + body);

        // Declared inside the loop, so each round starts clean. The lambdas below hold references
        // to these locals, which stay valid because this routine is suspended in the co_await
        // while they can run.
        bool answered = false;
        std::string text;
        int64_t errorCode = 0;
        std::string errorText;
        co_await QoBase::PostJsonRoutine(
            url, body, QoSdk::Secret(),
            [&](const std::string& result) {
                answered = true;
                text = result;
            },
            [&](int64_t code, const std::string& message) {
                errorCode = code;
                errorText = message;
            });

        if (answered) {
            // An answer with a non-zero state code parses too, so it is also saved and ends the
            // load.
            if (std::optional<QoConfig> cfg = QoConfig::Parse(text)) {
                QoBase::Log("save config to file " + std::string(fileName));
                // Saves the text as received, so the file can later go through the same Parse as a
                // live answer.
                QoBase::SaveFile(fileName, text);
                Finish(std::move(cfg));
                co_return;
            }
        } else {
            QoBase::Log("load http config error" + std::to_string(errorCode) + " " + errorText);
        }

        QoBase::Log("load config from file " + std::string(fileName));
        // Reached after a failed request and after an answer that did not parse.
        if (const std::optional<std::string> cached = QoBase::LoadFile(fileName); !cached) {
            QoBase::Log("load from file error");
        } else if (std::optional<QoConfig> cfg = QoConfig::Parse(*cached); !cfg) {
            QoBase::Log("parse file error");
        } else {
            QoBase::Log("load from file success");
            Finish(std::move(cfg));
            co_return;
        }

        // One try is a whole round, service and file together: starting from 3 gives three rounds
        // with two waits between them.
        --tryTimes;
        QoBase::Log("wait " + std::to_string(waitSeconds) + " seconds and try again. try times " + std::to_string(tryTimes));
        if (tryTimes < 1) {
            QoBase::Log("load config fail with try all times");
            Finish(std::nullopt);
            co_return;
        }
        co_await WaitSeconds { static_cast<float>(waitSeconds) };
    }
}
