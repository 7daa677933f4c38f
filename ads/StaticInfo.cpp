/*
 * Gathers the install's identity from the configuration, the device and the attribution id into
 * one value. uid, idfv and band are left empty here, and platform keeps its default.
 */
#include "ads/StaticInfo.h"

#include "ads/NorakitConfig.h"
#include "platform/device/Device.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Random.h"
#include "platform/sdk/DeviceInfo.h"

StaticInfo StaticInfo::Build(const NorakitConfig& config, const std::string& attributionId)
{
    StaticInfo info;
    info.gameName = config.gameName;
    info.pn = Device::AppIdentifier();
    info.deviceid = DeviceInfo::DeviceId();
    info.idfa = DeviceInfo::AdvertisingId();
    const int64_t unixSeconds = Clock::UtcNow().ToUnixMilliseconds() / 1000;
    // Needs deviceid filled in first. Device abc at second 1700000000 with a draw of 42 gives
    // abc_1700000000_42.
    info.sessionId = info.deviceid + "_" + std::to_string(unixSeconds) + "_" + std::to_string(Random::Range(0, 100));
    // The desktop's secure-settings id is the kept device id.
    info.android_id = info.deviceid;
    info.attrid = attributionId;
    info.model = DeviceInfo::Model();
    info.deviceName = DeviceInfo::Model();
    info.systemVersion = DeviceInfo::SystemVersion();
    info.network = DeviceInfo::NetworkState();
    return info;
}
