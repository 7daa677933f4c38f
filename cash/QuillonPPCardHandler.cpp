/*
 * Keeps one static configuration that gates the balance queries and the event forwarding. The
 * SDK's cash listener shares its lifetime: setting a configuration installs it and clearing
 * removes it. While the feature is off the queries answer the caller's default.
 */
#include "cash/QuillonPPCardHandler.h"

#include "cash/UIPPAdd.h"
#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoSdk.h"
#include "core/UserData.h"

void QuillonPPCardHandler::SetQoConfig(const QoConfig& config)
{
    _qoConfig = config;
    // One path for every change of the SDK's balance: the mirror follows it.
    QoAchievementManager::SetCashListener([](int32_t cash) { UserData::SetUSD(cash); });
}

void QuillonPPCardHandler::ClearQoConfig()
{
    _qoConfig.reset();
    QoAchievementManager::SetCashListener({});
}

void QuillonPPCardHandler::SetConfigCode(int64_t code)
{
    QoConfig config;
    config.code = code;
    SetQoConfig(config);
}

void QuillonPPCardHandler::Start()
{
    if (!QoSdk::instance || !UIPPAdd::I()) {
        return;
    }
    QoSdk::SetQoUIInterface(UIPPAdd::I());
}

int32_t QuillonPPCardHandler::GetTargetAmount(int32_t defaultValue)
{
    if (!IsPPEnabled()) {
        return defaultValue;
    }
    // The target is the value of item 0; a configuration without items, such as one made by
    // SetConfigCode, gives the default.
    const std::optional<QoItem> item = _qoConfig->GetQoItemByIndex(0);
    return item ? item->value : defaultValue;
}

int32_t QuillonPPCardHandler::GetCash(int32_t defaultValue)
{
    if (!IsPPEnabled()) {
        return defaultValue;
    }
    return QoAchievementManager().GetCash();
}

void QuillonPPCardHandler::ShowCollectWithEvent(std::string_view eventName)
{
    // Holding a configuration is enough here, even with a code that leaves the feature off.
    if (!HaveQoConfig()) {
        return;
    }
    _forwarded.emplace_back(eventName);
    QoAchievementManager().AddAchievement(eventName, 1);
    QoSdk::ShowCollectWithEvent(std::string(eventName));
}
