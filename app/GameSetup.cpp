#include "app/GameSetup.h"

#include <filesystem>

#include "app/CommandLine.h"
#include "app/RunReport.h"
#include "app/scenes/RuntimeDemo.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/SettingsStore.h"

namespace GameSetup {

std::string DefaultAssetDir(const char* argv0)
{
    // The build copies the packaged assets beside the executable's build tree.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    const std::filesystem::path base = ec ? std::filesystem::path(argv0).parent_path() : exe.parent_path();
    for (const auto& candidate : { base / "assets", base.parent_path() / "assets" }) {
        if (std::filesystem::is_directory(candidate, ec)) {
            return candidate.string();
        }
    }
    return "assets";
}

void Install(Engine& engine, const CommandLine&)
{
    SceneManager::Register("runtime-demo", BuildRuntimeDemoScene);
    InstallRuntimeDemoDrawing(engine);
    RunReport::AddField("scenes", [] { return nlohmann::ordered_json(SceneManager::LoadHistory()); });
}

std::string FirstScene() { return "runtime-demo"; }

void Shutdown(Engine&) { SettingsStore::I().Flush(); }

} // namespace GameSetup
