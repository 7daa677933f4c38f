// Fuzz entry for the deployment configuration: any bytes as the settings file, read the way start-up
// reads it. A file that is not a JSON object, or a setting that is not a plain value, falls back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/DeploymentConfig.h"
#include "platform/runtime/Log.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

std::string FilePath()
{
    return (std::filesystem::temp_directory_path() / ("frandle-fuzz-deployment-" + std::to_string(getpid()) + ".json")).string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = FilePath();
    static const bool quiet = (Log::SetEnabled(false), true);
    (void)quiet;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    DeploymentConfig::SetFilePath(path);
    DeploymentConfig::Reload();
    for (const char* key : { "save_password", "cashout_host", "cashout_secret", "", "\xff" }) {
        const std::string value = DeploymentConfig::Get(key, nullptr, "fallback");
        // A setting's text is never longer than the file it came from, unless it is the fallback.
        Check(value == "fallback" || value.size() <= size);
    }
    DeploymentConfig::SetFilePath({});
    std::filesystem::remove(path);
    return 0;
}
