/*
 * Checks today's stored collect count against the limit. The count is just read here;
 * QoAchievementManager::ActiveDay sets it back to 0 on a new date.
 */
#include "cash_sdk/GlobalDateLimit.h"

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoStore.h"

std::optional<std::string> GlobalDateLimit::CanShow()
{
    const int32_t n = QoStore::GetInt(QoAchievementManager::TODAY_GET_CASH_NUMBER, 0);
    if (n < limit) {
        return std::nullopt;
    }
    return "block by GlobalDateLimit todayget:" + std::to_string(n) + " limit:" + std::to_string(limit);
}
