/*
 * Plays the host's part for the SDK: registers the UI and the video requester, starts the SDK,
 * then turns button presses into counted reward events.
 */
#include "cash_sdk/QoDemo.h"

#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoSdk.h"

InitInfo QoDemo::DevelopmentInitInfo()
{
    InitInfo info;
    info.gameId = "frandle-dev";
    info.idfa = "";
    info.gameVersion = "gameversion";
    info.deviceId = "dev-device-0001";
    info.channel = "organic";
    return info;
}

void QoDemo::Start()
{
    // Registered before Init, because opening without a UI leaves the SDK initialising.
    QoSdk::SetQoUIInterface(ui);
    QoSdk::SetShowAdDelegate([this](const std::string& eventName) {
        requestedVideos.push_back(eventName);
        QoSdk::CollectAdFinish(videosComplete);
    });
    QoSdk::Init(
        DevelopmentInitInfo(), [](const QoConfig& cfg) { QoBase::Log("demo opened with " + cfg.configVersion); },
        [](const std::string& msg) { QoBase::Log("demo closed: " + msg); });
}

void QoDemo::ClickLevelUp() { Raise(QoSdk::LEVEL_ACHIEVEMENT); }

void QoDemo::ClickMissionComplete() { Raise(QoSdk::MISSION_COMPLETE); }

void QoDemo::Raise(const std::string& eventName)
{
    // Null until the SDK object is awake; ShowCollectWithEvent below then does nothing either.
    if (QoAchievementManager* achievements = QoSdk::GetAchievementManager()) {
        achievements->AddAchievement(eventName, 1);
    }
    QoSdk::ShowCollectWithEvent(eventName);
}
