// Fuzz entry for the SDK store's key list (the stored "QO_SDK_all_keys" text of "name-type" pieces
// that the tools and the counters read back): any bytes as that stored text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (Log::SetEnabled(false), true);
    (void)quiet;
    const std::string list(reinterpret_cast<const char*>(data), size);
    // The in-memory settings store (no file is opened here).
    SettingsStore& store = SettingsStore::I();
    store.SetString(QoStore::ALL_KEYS, list);
    store.SetInt("QO_SDK_cash_amount", 7);
    store.SetString("QO_SDK_review_ids", "a,b");
    const QoStore::Entries entries = QoStore::GetAll();
    // At most one entry per comma-separated piece.
    Check(entries.size() <= static_cast<size_t>(std::count(list.begin(), list.end(), ',')) + 1);
    // Recording a key on top of whatever was stored keeps the list readable.
    QoStore::SetInt("fuzz_counter", 3);
    Check(QoStore::GetInt("fuzz_counter") == 3);
    (void)QoStore::GetAll();
    store.DeleteAll();
    return 0;
}
