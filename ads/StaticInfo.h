#pragma once
#include <string>

struct NorakitConfig;

// What the SDK reports about this install with every uploaded record; built once after the
// configuration is read.
struct StaticInfo {
    std::string gameName;
    std::string pn;
    std::string deviceid;
    std::string platform { "android" };
    std::string idfa;
    std::string uid;
    std::string sessionId;
    std::string idfv;
    std::string android_id;
    std::string attrid;
    std::string band;
    std::string model;
    std::string deviceName;
    std::string systemVersion;
    std::string network;

    static StaticInfo Build(const NorakitConfig& config, const std::string& attributionId);
};
