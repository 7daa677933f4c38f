/*
 * Answers ad, attribution and remote-configuration requests from one set of adjustable settings.
 * Register creates those settings with their mutex and shares them among the handlers. Service
 * endpoints run inside the serve callback, while admin POSTs pass through AdminJson, which parses
 * the body before a setter runs. Most answer functions expect the caller to hold the mutex; Fill
 * takes it by itself because it may sleep. Setters refuse a bad body without changing the
 * settings.
 */
#include "tools/services/AdsService.h"

#include "tools/services/ServiceState.h"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Limits both what SetAds accepts and how long Fill sleeps.
constexpr int MAX_LATENCY_MS = 20'000;

std::string Dump(const nlohmann::json& json) { return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

ServiceAnswer Ok() { return ServiceAnswer::Json(200, R"({"ok":true})"); }

ServiceAnswer Refuse(const std::string& message)
{
    nlohmann::json body;
    body["ok"] = false;
    body["error"] = message;
    return ServiceAnswer::Json(400, Dump(body), message);
}

// A missing parameter and an empty one look the same to callers, which refuse both.
std::string Param(const httplib::Request& request, const char* name)
{
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// Serves as the initial default attribution and as the base that SetAttribution overlays with the
// given fields.
nlohmann::json Organic()
{
    return { { "af_status", "Organic" }, { "media_source", "" }, { "campaign", "" }, { "af_siteId", "" } };
}

// An admin answer from a handler that takes the parsed body.
template<typename F>
auto AdminJson(F handler)
{
    // The closure keeps its own copy of the handler, since the server calls it long after
    // AdminJson has returned. The handler runs for JSON objects alone, so setters can look up keys
    // without testing the type.
    return [handler](const httplib::Request& request, httplib::Response& response) {
        const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        const ServiceAnswer answer = body.is_object() ? handler(body) : Refuse("the body must be a JSON object");
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType);
    };
}

} // namespace

// SetAds assigns a fresh Settings on reset, so these are also the values that a reset brings back.
AdsService::Settings::Settings()
    : defaultAttribution(Organic())
    , remoteValues({ { "ad_on", "1" }, { "first_ad", "30" }, { "freq_ad", "30" } })
{
}

bool AdsService::IsEndpoint(std::string_view path) { return path == AD_FILL || path == CONVERSION || path == REMOTE_CONFIG; }

// Must be called without the lock held, because it locks the mutex itself and std::mutex is not
// recursive.
ServiceAnswer AdsService::Fill(const httplib::Request& request, Settings& settings, std::mutex& lock)
{
    const std::string placement = Param(request, "placement");
    const std::string kind = Param(request, "kind");
    if (placement.empty()) {
        return Refuse("placement is missing");
    }
    if (kind != "reward" && kind != "interstitial" && kind != "banner") {
        return Refuse("kind must be reward, interstitial or banner");
    }
    bool fill = true;
    int latency = 0;
    double seconds = 15;
    int64_t number = 0;
    {
        // The lock covers only the counter and the copies of the settings. Sleeping under it would
        // hold up every other handler that needs the settings.
        std::lock_guard guard(lock);
        // The first request is number 0. Requests for listed placements use up numbers too, while
        // those refused above do not.
        number = settings.fillRequests++;
        latency = settings.latencyMs;
        seconds = settings.creativeSeconds;
        // A listed placement overrides the fill rate.
        if (const auto it = settings.placements.find(placement); it != settings.placements.end()) {
            fill = it->second;
        } else {
            // Evenly spread: request n fills when the running count of fills due grows past n's.
            const double rate = settings.fillRate;
            // At rate 0.5, request 0 compares 0 > 0 and gets no fill, request 1 compares 1 > 0 and
            // fills, and request 2 compares 1 > 1 and does not. Rate 1 fills each time and rate 0
            // never does.
            fill = std::floor((number + 1) * rate) > std::floor(number * rate);
        }
    }
    if (latency > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(latency, MAX_LATENCY_MS)));
    }
    nlohmann::json body;
    body["fill"] = fill;
    // A no-fill is a normal result with status 200; the caller tells it apart by "fill", not by
    // the status.
    if (!fill) {
        body["code"] = "3001";
        body["message"] = "no fill for " + placement;
        return ServiceAnswer::Json(200, Dump(body), "no fill");
    }
    // The request number keeps ids distinct, as in "reward-0" and "banner-1", until a reset starts
    // the count again at 0.
    const std::string id = kind + "-" + std::to_string(number);
    body["creative"] = {
        { "id", id },
        { "title", kind == "banner" ? "Frandle Friends: puzzle with your team" : "Tile Quest: a brand new puzzle adventure" },
        { "seconds", seconds },
        { "network_firm_id", 66 },
        { "adsource_id", "src-" + placement },
        { "adsource_index", 0 },
        { "adsource_price", 12.5 },
        { "is_header_bidding", 1 },
        { "publisher_revenue", 0.0125 },
        { "network_type", "Network" },
        { "network_placement_id", "np-" + id },
    };
    return ServiceAnswer::Json(200, Dump(body), "fill " + id);
}

ServiceAnswer AdsService::Conversion(const httplib::Request& request, const Settings& settings)
{
    const std::string device = Param(request, "device");
    if (device.empty()) {
        return Refuse("device is missing");
    }
    const auto it = settings.perDevice.find(device);
    // Both branches are const lvalues, so this binds to the stored value without a copy. It stays
    // valid only while the caller holds the lock.
    const nlohmann::json& data = it == settings.perDevice.end() ? settings.defaultAttribution : it->second;
    return ServiceAnswer::Json(200, Dump(data), data.value("af_status", ""));
}

ServiceAnswer AdsService::RemoteConfig(const Settings& settings) { return ServiceAnswer::Json(200, Dump(settings.remoteValues)); }

ServiceAnswer AdsService::SetAds(const nlohmann::json& body, Settings& settings)
{
    // A reset ignores the other keys in the body. It also drops the attribution and remote values
    // and sets the request count back to 0.
    if (body.value("reset", false)) {
        settings = Settings();
        return Ok();
    }
    // Changes go into a copy, so a refusal further down leaves everything as it was: a good
    // fill_rate sent with a bad placements value changes neither.
    Settings next = settings;
    if (const auto it = body.find("fill_rate"); it != body.end()) {
        if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 1) {
            return Refuse("fill_rate must be a number from 0 to 1");
        }
        next.fillRate = it->get<double>();
    }
    if (const auto it = body.find("latency_ms"); it != body.end()) {
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > MAX_LATENCY_MS) {
            return Refuse("latency_ms must be an integer from 0 to 20000");
        }
        next.latencyMs = it->get<int>();
    }
    if (const auto it = body.find("creative_seconds"); it != body.end()) {
        // Zero is refused and 600 is accepted.
        if (!it->is_number() || !(it->get<double>() > 0) || it->get<double>() > 600) {
            return Refuse("creative_seconds must be above 0 and at most 600");
        }
        next.creativeSeconds = it->get<double>();
    }
    if (const auto it = body.find("placements"); it != body.end()) {
        if (!it->is_object()) {
            return Refuse("placements must map placement ids to true, false or null");
        }
        for (const auto& [placement, fill] : it->items()) {
            // Null removes the override, so the placement follows the fill rate again. Placements
            // not named in the body keep their setting.
            if (fill.is_null()) {
                next.placements.erase(placement);
            } else if (fill.is_boolean()) {
                next.placements[placement] = fill.get<bool>();
            } else {
                return Refuse("placements must map placement ids to true, false or null");
            }
        }
    }
    settings = std::move(next);
    return Ok();
}

ServiceAnswer AdsService::SetAttribution(const nlohmann::json& body, Settings& settings)
{
    // Starting from the organic values means that the stored answer is replaced as a whole: a
    // field left out goes back to its organic value, not to the one set earlier.
    nlohmann::json data = Organic();
    for (const char* key : { "af_status", "media_source", "campaign", "af_siteId" }) {
        if (const auto it = body.find(key); it != body.end()) {
            if (!it->is_string()) {
                return Refuse(std::string(key) + " must be a string");
            }
            data[key] = *it;
        }
    }
    // Checked after the overlay, so a body without af_status passes as Organic.
    if (data["af_status"] != "Organic" && data["af_status"] != "Non-organic") {
        return Refuse("af_status must be Organic or Non-organic");
    }
    const auto device = body.find("device");
    // Changing the default does not affect devices that have their own entry in perDevice.
    if (device == body.end() || device->is_null()) {
        settings.defaultAttribution = std::move(data);
    } else if (device->is_string() && !device->get<std::string>().empty()) {
        settings.perDevice[device->get<std::string>()] = std::move(data);
    } else {
        return Refuse("device must be a non-empty string");
    }
    return Ok();
}

ServiceAnswer AdsService::SetRemoteConfig(const nlohmann::json& body, Settings& settings)
{
    // The first pass only checks. Storing starts once every value has passed, so one bad value
    // leaves all of them unchanged.
    for (const auto& [key, value] : body.items()) {
        if (!value.is_string() && !value.is_number() && !value.is_null()) {
            return Refuse(key + " must be a string, a number or null");
        }
    }
    for (const auto& [key, value] : body.items()) {
        // Null removes the key from the answer. Other values keep their JSON type, so a number is
        // served as a number.
        if (value.is_null()) {
            settings.remoteValues.erase(key);
        } else {
            settings.remoteValues[key] = value;
        }
    }
    return Ok();
}

void AdsService::Register(httplib::Server& server, ServiceState& state, Serve serve)
{
    struct Shared {
        std::mutex lock;
        Settings settings;
    };
    // Each handler that captures this pointer shares ownership, so the settings live as long as
    // the server keeps those handlers, well after Register returns.
    auto shared = std::make_shared<Shared>();

    server.Get(AD_FILL, [serve, shared](const httplib::Request& request, httplib::Response& response) {
        // The mutex is handed over unlocked, unlike in the two endpoints below, because Fill
        // sleeps.
        serve(AD_FILL, request, response, [shared](const httplib::Request& r, int64_t) { return Fill(r, shared->settings, shared->lock); });
    });
    server.Get(CONVERSION, [serve, shared](const httplib::Request& request, httplib::Response& response) {
        serve(CONVERSION, request, response, [shared](const httplib::Request& r, int64_t) {
            std::lock_guard guard(shared->lock);
            return Conversion(r, shared->settings);
        });
    });
    server.Get(REMOTE_CONFIG, [serve, shared](const httplib::Request& request, httplib::Response& response) {
        serve(REMOTE_CONFIG, request, response, [shared](const httplib::Request&, int64_t) {
            std::lock_guard guard(shared->lock);
            return RemoteConfig(shared->settings);
        });
    });

    // The admin handlers are registered without serve, so they skip its recording and faults.
    // AdminJson parses the body before the lock is taken.
    server.Post("/admin/ads", AdminJson([shared](const nlohmann::json& body) {
        std::lock_guard guard(shared->lock);
        return SetAds(body, shared->settings);
    }));
    server.Post("/admin/attribution", AdminJson([shared](const nlohmann::json& body) {
        std::lock_guard guard(shared->lock);
        return SetAttribution(body, shared->settings);
    }));
    server.Post("/admin/remote-config", AdminJson([shared](const nlohmann::json& body) {
        std::lock_guard guard(shared->lock);
        return SetRemoteConfig(body, shared->settings);
    }));
    // Reads all values under one lock, so the listing never mixes settings from before and after a
    // change. The attribution data is not part of it.
    server.Get("/admin/ads", [shared](const httplib::Request&, httplib::Response& response) {
        std::lock_guard guard(shared->lock);
        const Settings& s = shared->settings;
        nlohmann::json body;
        body["fill_rate"] = s.fillRate;
        body["latency_ms"] = s.latencyMs;
        body["creative_seconds"] = s.creativeSeconds;
        body["placements"] = s.placements;
        body["fill_requests"] = s.fillRequests;
        body["remote_config"] = s.remoteValues;
        response.set_content(Dump(body), ServiceAnswer::JSON_TYPE);
    });
    // The event log's stored records, oldest first: {"events":[{"id":..,"request_id":..,"record":{...}}]}.
    server.Get("/admin/events", [&state](const httplib::Request&, httplib::Response& response) {
        nlohmann::json body;
        body["events"] = state.Database().LogRecords();
        response.set_content(Dump(body), ServiceAnswer::JSON_TYPE);
    });
}
