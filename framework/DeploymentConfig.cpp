/*
 * Answers each setting from the environment first, then from a cached JSON object, then from the
 * caller's fallback. The cache is one process-wide object behind a mutex, filled by the first Get
 * that needs it. Reload and SetFilePath only forget which file was read, and the next Get that
 * gets past the environment does the reading.
 */
#include "framework/DeploymentConfig.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/runtime/Log.h"
#include "platform/store/FileSystem.h"

namespace {

struct Cache {
    std::mutex lock;
    std::optional<std::string> loadedFrom; // the file path the values were read from
    nlohmann::json values = nlohmann::json::object();
    std::string explicitPath; // set by --config; otherwise the asset folder's file
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

// Called with the lock held.
void EnsureLoaded(Cache& cache)
{
    std::string path = cache.explicitPath.empty() ? FileSystem::Join(FileSystem::AssetPath(), DeploymentConfig::FILE_NAME) : cache.explicitPath;
    // The path is worked out on every call, so a changed asset folder differs from loadedFrom and
    // triggers a new read. An empty loadedFrom equals no path.
    if (cache.loadedFrom == path) {
        return;
    }
    // Recorded before reading, so a missing or malformed file is tried and logged once, not on
    // every Get.
    cache.loadedFrom = path;
    // Emptied first, so a failed read cannot leave values from the previous path.
    cache.values = nlohmann::json::object();
    std::optional<std::string> text = FileSystem::ReadAll(path);
    if (!text) {
        Log::Info("deployment: no settings file at " + path + "; using built-in fallbacks");
        return;
    }
    // With exceptions switched off, a syntax error yields a discarded value, tested below.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("deployment: " + path + " is not a JSON object; using built-in fallbacks");
        return;
    }
    cache.values = std::move(parsed);
}

} // namespace

std::string DeploymentConfig::Get(std::string_view key, const char* envVar, std::string_view fallback)
{
    if (envVar) {
        if (const char* value = std::getenv(envVar); value && *value) {
            return value;
        }
    }
    Cache& cache = TheCache();
    std::lock_guard guard(cache.lock);
    EnsureLoaded(cache);
    auto it = cache.values.find(key);
    if (it == cache.values.end() || it->is_null()) {
        return std::string(fallback);
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    // The JSON text serves as the value: 8080 gives "8080" and true gives "true". Strings are
    // handled above because dump would add quotes.
    if (it->is_number() || it->is_boolean()) {
        return it->dump();
    }
    Log::Error("deployment: setting \"" + std::string(key) + "\" is not a plain value; using its fallback");
    return std::string(fallback);
}

std::string DeploymentConfig::SavePassword() { return Get("save_password", "FRANDLE_SAVE_PASSWORD"); }

void DeploymentConfig::Reload()
{
    Cache& cache = TheCache();
    std::lock_guard guard(cache.lock);
    cache.loadedFrom.reset();
}

void DeploymentConfig::SetFilePath(std::string path)
{
    Cache& cache = TheCache();
    std::lock_guard guard(cache.lock);
    cache.explicitPath = std::move(path);
    cache.loadedFrom.reset();
}
