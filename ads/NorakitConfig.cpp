/*
 * Turns the configuration text into settings, or into no value plus an error message. The JSON is
 * parsed without exceptions, then small readers fill one field each and return false with a
 * message when a value has the wrong type. Banner sizes are settled last, because a 0 left by the
 * reader means the size comes from the screen.
 */
#include "ads/NorakitConfig.h"

#include <nlohmann/json.hpp>

namespace {

bool ReadText(const nlohmann::json& json, const char* key, std::string& out, std::string& error)
{
    const auto it = json.find(key);
    // An absent key and an explicit null are alike: success, with out left at its default.
    if (it == json.end() || it->is_null()) {
        return true;
    }
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" must be a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const nlohmann::json& json, const char* key, bool& out, std::string& error)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return true;
    }
    if (!it->is_boolean()) {
        error = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadInt(const nlohmann::json& json, const char* key, int& out, std::string& error)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return true;
    }
    if (!it->is_number_integer()) {
        error = std::string("\"") + key + "\" must be an integer";
        return false;
    }
    // Read as 64 bits so that the range is checked before narrowing to int. 100000 is kept, while
    // 0, -5 and 100001 become 0 without an error.
    const auto value = it->get<int64_t>();
    out = value < 1 || value > 100'000 ? 0 : static_cast<int>(value);
    return true;
}

} // namespace

std::optional<NorakitConfig> NorakitConfig::Parse(std::string_view text, int screenWidth, std::string& error)
{
    if (text.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the file is not a JSON object";
        return std::nullopt;
    }
    NorakitConfig c;
    // The chain stops at the first reader that fails, so error names that key and the half-filled
    // settings are discarded.
    const bool ok = ReadText(json, "gameName", c.gameName, error) && ReadText(json, "androidTrackerAppkey", c.trackerAppkey, error)
        && ReadText(json, "androidAttributionkey", c.attributionKey, error) && ReadText(json, "androidRykey", c.ryKey, error)
        && ReadText(json, "androidRychannel", c.ryChannel, error) && ReadText(json, "androidMediationAppid", c.mediationAppid, error)
        && ReadText(json, "androidMediationKey", c.mediationKey, error)
        && ReadText(json, "androidMediationRewardPlacementId", c.rewardPlacementId, error)
        && ReadText(json, "androidMediationInterstitialPlacementId", c.interstitialPlacementId, error)
        && ReadText(json, "androidMediationBannePlacementId", c.bannePlacementId, error)
        && ReadInt(json, "bannerWidth", c.bannerWidth, error) && ReadInt(json, "bannerHeight", c.bannerHeight, error)
        && ReadBool(json, "chn", c.chn, error) && ReadText(json, "adtag", c.adtag, error) && ReadBool(json, "debug", c.debug, error);
    if (!ok) {
        return std::nullopt;
    }
    // Both fallbacks start from the screen, not from a configured width: a screen 1080 wide gives
    // 1070 by 178, and a file that sets only bannerWidth to 320 still gets height 178.
    const int width = std::max(1, screenWidth - 10);
    if (c.bannerWidth < 1) {
        c.bannerWidth = width;
    }
    if (c.bannerHeight < 1) {
        c.bannerHeight = width / 6;
    }
    return c;
}
