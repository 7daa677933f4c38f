#include "cash_sdk/QoDeployment.h"

#include <cstdlib>

#include "cash_sdk/QoJson.h"
#include "platform/runtime/Log.h"
#include "platform/store/FileSystem.h"

namespace {

std::string Setting(const char* key, const char* envVar)
{
    if (const char* value = std::getenv(envVar); value && *value) {
        return value;
    }
    const std::optional<std::string> text = FileSystem::ReadAll(FileSystem::Join(FileSystem::Join(FileSystem::AssetPath(), "config"), "deployment.json"));
    if (!text) {
        return {};
    }
    const QoJson::Json json = QoJson::Json::parse(*text, nullptr, false);
    if (!json.is_object() || !json.contains(key) || !json[key].is_string()) {
        return {};
    }
    return json[key].get<std::string>();
}

} // namespace

std::string QoDeployment::Host()
{
    std::string host = Setting("cashout_host", "FRANDLE_CASHOUT_HOST");
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    return host;
}

std::string QoDeployment::Secret()
{
    std::string secret = Setting("cashout_secret", "FRANDLE_CASHOUT_SECRET");
    if (secret.empty()) {
        Log::Warning("qo:no signing secret is configured");
    } else if (!IsWellFormedSecret(secret)) {
        Log::Warning("qo:the configured signing secret is not 18 lowercase letters");
    }
    return secret;
}

bool QoDeployment::IsWellFormedSecret(const std::string& secret)
{
    if (secret.size() != 18) {
        return false;
    }
    for (char c : secret) {
        if (c < 'a' || c > 'z') {
            return false;
        }
    }
    return true;
}
