// Fuzz entry for the cash-out service's clock answer ({"timestamp": milliseconds}): any bytes as the
// answer body. A readable answer counts a day under a "yyyy-MM-dd" date; anything else counts none.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoStore.h"
#include "platform/runtime/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

bool IsDate(const std::string& s)
{
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') {
        return false;
    }
    for (size_t i : { 0, 1, 2, 3, 5, 6, 8, 9 }) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (Log::SetEnabled(false), true);
    (void)quiet;
    const std::string body(reinterpret_cast<const char*>(data), size);
    // The in-memory settings store (no file is opened here) holds the SDK's counters.
    QoAchievementManager manager;
    const bool read = manager.OnWorldTime(body);
    const int32_t days = QoStore::GetInt(QoAchievementManager::ACTIVE_DAY, 0);
    Check(read ? days == 1 && IsDate(QoStore::GetString(QoAchievementManager::LAST_DATE)) : days == 0);
    SettingsStore::I().DeleteAll();
    return 0;
}
