#pragma once
#include <functional>
#include <string_view>

#include "framework/WzGameManager.h"

// The game's manager: the base's rewarded-video entry with the game's placement names, and a
// current instance of its own type.
class GameManager : public WzGameManager {
public:
    // Rewarded-video placements; their names are the placement names the ad SDK receives.
    enum class VideoPlace {
        ReplayRound = 0,
        BonusRevive = 1,
        Earnedx3Coins = 2,
        Earnedx2Coins = 3,
        SupplyBox = 4,
        ShopEarnCoins = 5,
        BetEarnCoins = 6,
        MoreSpin = 7,
        Free3Keys = 8,
        CollectPaypal = 9,
        SkipQuestion = 10,
    };
    static constexpr const char* ADS_NOT_AVAILABLE = "ADS NOT AVAILABLE!";

    static GameManager* I() { return s_instance.Get(); }
    static const char* VideoPlaceName(int p);
    // Shows a text with one button when the text popup exists (the UI wires it); nothing otherwise.
    static inline std::function<void(std::string_view text, std::string_view button)> showTextPopup;

    // Coins come from the board and the cash flow; this entry point stays for scene controls.
    void AddCoins(int) { }
    bool ShowVideoAds(int p, int extraData, OnRewaredCallBack callBack) override;

protected:
    void Awake() override
    {
        WzGameManager::Awake();
        s_instance = this;
    }
    void OnDestroy() override
    {
        WzGameManager::OnDestroy();
        if (s_instance.Get() == this) {
            s_instance.Reset();
        }
    }

private:
    static inline Handle<GameManager> s_instance;
};
