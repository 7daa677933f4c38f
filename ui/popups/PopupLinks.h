#pragma once
#include <functional>
#include <memory>

struct Sprite;

// What the popups need from layers above them: the game's icon, which the start-up loader owns,
// and the ad policy's switch that skips the next interstitial after a store visit. The app
// connects both at start-up; unconnected, the icon is none (the template's own art stays) and the
// switch does nothing.
class PopupLinks {
public:
    using IconSource = std::function<std::shared_ptr<Sprite>()>;
    using IgnoreInterstitialHook = std::function<void()>;

    static void SetGameIconSource(IconSource source);
    static std::shared_ptr<Sprite> GameIcon();

    static void SetIgnoreInterstitialHook(IgnoreInterstitialHook hook);
    static void IgnoreInterstitial();
};
