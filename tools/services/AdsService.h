#pragma once
#include "tools/services/ServiceAnswer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace httplib {
class Server;
struct Request;
struct Response;
}
class ServiceState;

// The ad service (a fill or a no-fill per placement), the attribution answer (organic or non-organic
// per device) and the remote configuration values, with their admin controls on loopback, and the
// listing of the event log's stored records. Every service endpoint goes through the server's fault
// injection like the others.
class AdsService {
public:
    static constexpr const char* AD_FILL = "/ads/fill";
    static constexpr const char* CONVERSION = "/attribution/conversion";
    static constexpr const char* REMOTE_CONFIG = "/remote-config";

    using Handler = std::function<ServiceAnswer(const httplib::Request&, int64_t requestId)>;
    // The server's front door for a service endpoint: records the request and applies faults.
    using Serve = std::function<void(const std::string& endpoint, const httplib::Request&, httplib::Response&, const Handler&)>;

    // What the ad service answers; one per server.
    struct Settings {
        // The share of fill requests answered with a creative, spread evenly (1 in 2 at 0.5).
        double fillRate { 1.0 };
        // Added to every fill answer.
        int latencyMs { 0 };
        double creativeSeconds { 15.0 };
        // A placement listed here always (true) or never (false) fills.
        std::map<std::string, bool> placements;
        int64_t fillRequests { 0 };
        // The conversion data of devices not listed in perDevice.
        nlohmann::json defaultAttribution;
        std::map<std::string, nlohmann::json> perDevice;
        nlohmann::json remoteValues;

        Settings();
    };

    static bool IsEndpoint(std::string_view path);
    static void Register(httplib::Server& server, ServiceState& state, Serve serve);

    // The answers, for the handlers and their tests.
    static ServiceAnswer Fill(const httplib::Request& request, Settings& settings, std::mutex& lock);
    static ServiceAnswer Conversion(const httplib::Request& request, const Settings& settings);
    static ServiceAnswer RemoteConfig(const Settings& settings);
    // POST /admin/ads: {"fill_rate":0.5,"latency_ms":200,"creative_seconds":15,"placements":{"P":false}}, or {"reset":true}.
    static ServiceAnswer SetAds(const nlohmann::json& body, Settings& settings);
    // POST /admin/attribution: {"device":D (absent: every other device),"af_status":"Non-organic","media_source":...}.
    static ServiceAnswer SetAttribution(const nlohmann::json& body, Settings& settings);
    // POST /admin/remote-config: {"ad_on":"0","first_ad":"60",...}; the given keys replace their values.
    static ServiceAnswer SetRemoteConfig(const nlohmann::json& body, Settings& settings);
};
