#pragma once

// The SDK's event names and ad type texts, as the log service knows them.
namespace NorakitEvent {
constexpr const char* GAME_START = "game_start";
constexpr const char* ATTR_ON = "attr_on";
constexpr const char* HEARTBEAT = "heartbeat";
constexpr const char* AD_LOAD = "ad_load";
constexpr const char* AD_LOAD_FAIL = "ad_load_fail";
constexpr const char* AD_SHOW = "ad_show";
// Defined for the log service; the SDK never sends it.
constexpr const char* AD_SHOW_FAIL = "ad_show_fail";
constexpr const char* AD_CLICK = "ad_click";
} // namespace NorakitEvent

enum class NorakitAdType { reward = 0, interstitial = 1, banner = 2 };

constexpr const char* NorakitAdTypeText(NorakitAdType type)
{
    switch (type) {
    case NorakitAdType::reward: return "reward";
    case NorakitAdType::interstitial: return "interstitial";
    case NorakitAdType::banner: return "banner";
    }
    return "reward";
}
