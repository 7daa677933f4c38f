#pragma once
#include <optional>
#include <string>
#include <string_view>

// The ads/analytics SDK's settings, read once from "NorakitConfig.json" in the asset folder. Text
// keys must hold JSON strings and switches JSON booleans; a value of another type makes the whole
// file unusable. An absent text is empty (for the ids: none, so that part of the SDK stays off).
struct NorakitConfig {
    static constexpr const char* FILE_NAME = "NorakitConfig.json";

    std::string gameName;
    std::string trackerAppkey;
    std::string attributionKey;
    std::string ryKey;
    std::string ryChannel;
    std::string appleid;
    std::string mediationAppid;
    std::string mediationKey;
    std::string rewardPlacementId;
    std::string interstitialPlacementId;
    std::string bannePlacementId;
    int bannerWidth { 0 };
    int bannerHeight { 0 };
    bool chn { false };
    std::string adtag;
    bool debug { false };

    // Banner sizes below 1 become screen width − 10 and (screen width − 10) / 6.
    static std::optional<NorakitConfig> Parse(std::string_view text, int screenWidth, std::string& error);
};
