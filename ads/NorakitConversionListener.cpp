/*
 * Reads conversion data in two steps, JSON text to a flat text map and that map to attribution
 * facts, keeping no state between calls.
 */
#include "ads/NorakitConversionListener.h"

#include <nlohmann/json.hpp>

std::optional<std::map<std::string, std::string>> NorakitConversionListener::ParseConversionData(std::string_view text)
{
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    std::map<std::string, std::string> data;
    for (const auto& [key, value] : json.items()) {
        // Strings are handled apart because dump() would put quotes round them; the number 12
        // becomes "12" and true becomes "true".
        if (value.is_string()) {
            data[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            data[key] = value.dump();
        }
    }
    return data;
}

AttributionInfo NorakitConversionListener::ToAttribution(const std::map<std::string, std::string>& data)
{
    const auto get = [&](const char* key) {
        const auto it = data.find(key);
        return it == data.end() ? std::string() : it->second;
    };
    AttributionInfo info;
    // The match is exact and case-sensitive, so a missing status also counts as organic.
    if (get("af_status") == "Non-organic") {
        info.network = get("media_source");
        info.campaign = get("campaign");
        info.adgroup = get("af_siteId");
    } else {
        info.network = "Organic";
        info.createive = "";
    }
    return info;
}
