#pragma once
#include <string_view>

// The ad policy's rewarded-video operations, as the game manager drives them. The ad policy sits
// above the framework, so it registers itself here when it starts.
class WzRewardedAds {
public:
    virtual ~WzRewardedAds() = default;

    virtual bool IsRewardBasedVideoLoaded() = 0;
    virtual void ShowRewardBasedVideo(bool bRequestNew) = 0;
    virtual bool IsRewaredVideoFinished() = 0;
    virtual bool IsRewaredVideoShown() = 0;
    virtual void ResetRewardedVideoFlags() = 0;
    virtual void RequestRewaredVideo() = 0;
    virtual void ResetTimer(int extraDelay) = 0;
    // The placement name of the next rewarded video; an empty name keeps the previous one.
    virtual void SetRewardedVideoName(std::string_view name) = 0;

    static WzRewardedAds* Current() { return s_current; }
    static void SetCurrent(WzRewardedAds* ads) { s_current = ads; }
    // Clears the registration only when it is still this one.
    static void Unregister(WzRewardedAds* ads)
    {
        if (s_current == ads) {
            s_current = nullptr;
        }
    }

private:
    static inline WzRewardedAds* s_current { nullptr };
};
