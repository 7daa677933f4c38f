#pragma once
#include <optional>
#include <string>

// Device facts an analytics SDK reports: an install's device id (made once and kept in the data
// folder, so it survives launches), the advertising id, model, system version and the network state.
class DeviceInfo {
public:
    static constexpr const char* DEVICE_ID_FILE = "device_id.txt";

    // The id kept in the persistent data folder; a new random one is written when there is none or
    // the kept one is unreadable. Empty only when the folder cannot be written (nothing is kept then,
    // and the next call tries again).
    static std::string DeviceId();
    // An id made once and kept in the named file of the persistent data folder.
    static std::string KeptId(const char* fileName);
    // A desktop has no advertising id: empty.
    static std::string AdvertisingId() { return {}; }
    static std::string Model();
    static std::string SystemVersion();
    // "none", "wifi" or "4g". FRANDLE_NETWORK (none, wifi, 4g) forces the answer; otherwise the
    // platform's reachability, where a machine that only has loopback still counts as a local
    // network (its services for local play and tests are there).
    static std::string NetworkState();
    // Tests pin the answer ("none", "wifi", "4g"); nullopt goes back to the platform.
    static void OverrideNetworkState(std::optional<std::string> state);
    // NetworkState() != "none", asked every frame by the ads layer: it skips the interface scan
    // (which allocates), since every answer of the platform counts as reachable.
    static bool IsReachable();
};
