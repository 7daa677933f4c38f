#pragma once
#include <cstdint>

// The two remote tuning values the rating popup reads, taken from the settings store at every
// call (the remote configuration writes them there; until it has, the defaults hold). The keys and
// defaults are those of the remote-configuration accessor, which replaces this one once the ad
// layer carries it.
class RatePopupThresholds {
public:
    static constexpr const char* remote_rating_pop_up = "rating_pop_up";
    static constexpr int32_t rating_pop_up = 2;
    static constexpr const char* remote_please_rate_pop_up = "please_rate_pop_up";
    static constexpr int32_t please_rate_pop_up = 5;

    // Requests to open the popup before it asks whether the player likes the game.
    static int32_t GetRatingPopUp();
    // Further requests before it asks for a rating.
    static int32_t GetPleaseRatePopUp();
};
