#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cash_sdk/QoConfig.h"
#include "cash_sdk/QoJson.h"
#include "cash_sdk/QoPopManager.h"

// The fuzz entry point: any bytes as a service answer. A parsed configuration is also written back
// and turned into rule objects that are asked for a few events, as the SDK would on opening.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<QoConfig> cfg = QoConfig::Parse(text, error);
    if (!cfg) {
        return 0;
    }
    (void)QoJson::Write(cfg->ToJson());
    (void)cfg->GetQoItemByIndex(0);
    (void)cfg->GetQoItemByIndex(5);
    if (std::unique_ptr<QoPopManager> manager = QoPopManager::Create(*cfg, error)) {
        for (const auto& [name, rule] : manager->eventPopManagers) {
            (void)manager->CanShow(name);
        }
        (void)manager->CanShow("");
    }
    return 0;
}
