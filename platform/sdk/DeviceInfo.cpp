/*
 * Supplies ids that survive launches and a network state that can be forced. Ids live in small
 * text files and are replaced when they do not validate. The network answer comes from the
 * override first, then the environment variable, then the platform, and IsReachable has to keep
 * the same order as NetworkState.
 */
#include "platform/sdk/DeviceInfo.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>

#include "platform/device/Device.h"
#include "platform/store/FileSystem.h"

namespace {

bool IsValidId(const std::string& id)
{
    if (id.size() != 32) {
        return false;
    }
    for (const char c : id) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// Each digit takes the low four bits of one random draw, so 32 digits make 128 bits in the form
// IsValidId accepts.
std::string NewId()
{
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    std::random_device source;
    for (int i = 0; i < 32; ++i) {
        id += HEX[source() & 15];
    }
    return id;
}

std::mutex& OverrideLock()
{
    static std::mutex lock;
    return lock;
}

// Callers hold OverrideLock for as long as they use the returned reference.
std::optional<std::string>& Override()
{
    static std::optional<std::string> state;
    return state;
}

} // namespace

std::string DeviceInfo::DeviceId() { return KeptId(DEVICE_ID_FILE); }

std::string DeviceInfo::KeptId(const char* fileName)
{
    // One lock covers every file name, so two threads asking for a missing id cannot each create a
    // different one.
    static std::mutex lock;
    std::lock_guard guard(lock);
    const std::string path = FileSystem::Join(FileSystem::PersistentDataPath(), fileName);
    if (auto text = FileSystem::ReadAll(path)) {
        std::string id = *text;
        // A trailing line break would make the length 33 and get a good id replaced.
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) {
            id.pop_back();
        }
        if (IsValidId(id)) {
            return id;
        }
    }
    std::string id = NewId();
    // An id that could not be stored is not handed out, since the next call would return another.
    return FileSystem::WriteAll(path, id) ? id : std::string();
}

std::string DeviceInfo::Model() { return Device::Model(); }

std::string DeviceInfo::SystemVersion() { return Device::OperatingSystem(); }

void DeviceInfo::OverrideNetworkState(std::optional<std::string> state)
{
    std::lock_guard guard(OverrideLock());
    Override() = std::move(state);
}

bool DeviceInfo::IsReachable()
{
    {
        std::lock_guard guard(OverrideLock());
        if (Override()) {
            // The override is not checked against the known names; anything but "none" counts as
            // reachable.
            return *Override() != "none";
        }
    }
    if (const char* forced = std::getenv("FRANDLE_NETWORK"); forced && *forced) {
        const std::string_view value(forced);
        // Other values are ignored and fall through to the default.
        if (value == "none" || value == "wifi" || value == "4g") {
            return value != "none";
        }
    }
    return true;
}

std::string DeviceInfo::NetworkState()
{
    {
        std::lock_guard guard(OverrideLock());
        if (Override()) {
            return *Override();
        }
    }
    if (const char* forced = std::getenv("FRANDLE_NETWORK"); forced && *forced) {
        const std::string value(forced);
        if (value == "none" || value == "wifi" || value == "4g") {
            return value;
        }
    }
    switch (Device::Reachability()) {
    case NetworkReachability::ViaCarrierDataNetwork: return "4g";
    case NetworkReachability::ViaLocalAreaNetwork: return "wifi";
    case NetworkReachability::NotReachable: break;
    }
    // The platform sees no outside interface; loopback is always there on a desktop, and that is
    // where the services of local play live.
    return "wifi";
}
