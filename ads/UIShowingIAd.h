#pragma once
#include <string_view>

// The "Showing Ads!" countdown before an interstitial, reduced to what the board waits on until the
// ad policy is built: with no interstitial loaded it never opens.
class UIShowingIAd {
public:
    static bool ShowAd(std::string_view) { return false; }
    static bool IsEnabled() { return false; }
};
