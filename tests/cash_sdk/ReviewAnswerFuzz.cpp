// Fuzz entry for the cash-out service's answer to a redeem request: any bytes as the answer body.
// Exactly one of the two handlers runs; the balance moves by the item's value only on success.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoCallbackManager.h"
#include "cash_sdk/QoItem.h"
#include "platform/runtime/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

constexpr int32_t BALANCE = 5000;

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (Log::SetEnabled(false), true);
    (void)quiet;
    const std::string answer(reinterpret_cast<const char*>(data), size);
    // The in-memory settings store (no file is opened here) holds the SDK's counters.
    QoAchievementManager().AddCash(BALANCE).Save();
    const QoItem item { "g1", 1000, {} };
    int successes = 0;
    int failures = 0;
    // An unreadable answer is an unknown outcome the caller may send again; here it ends as a failure.
    QoCallbackManager::HandleReviewAnswerOrFail(
        answer, item,
        [&](const std::string&) { ++successes; },
        [&](int64_t, const std::string&) { ++failures; });
    Check(successes + failures == 1);
    Check(QoAchievementManager().GetCash() == (successes ? BALANCE - item.value : BALANCE));
    SettingsStore::I().DeleteAll();
    return 0;
}
