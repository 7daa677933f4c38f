#include "cash/QuillonPPCardHandler.h"

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoSdk.h"

void QuillonPPCardHandler::ShowCollectWithEvent(std::string_view eventName)
{
    if (!HaveQoConfig()) {
        return;
    }
    _forwarded.emplace_back(eventName);
}

int32_t QuillonPPCardHandler::GetCash(int32_t defaultCents)
{
    if (!IsPPEnabled()) {
        return defaultCents;
    }
    const QoAchievementManager* manager = QoSdk::GetAchievementManager();
    return manager ? manager->GetCash() : defaultCents;
}
