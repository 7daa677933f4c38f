#pragma once
#include "platform/runtime/Component.h"

class GameBroadManager;
class Transform;

// A built-in player for long headless runs. It plays through the real input path (press on the
// board, drag to a column, release), with a simple greedy strategy, and taps through the pages that
// stand between games (tap to start, continue, lose → restart, home → play). Ads it watches as a
// person would: a rewarded video to its end, an interstitial until it can be closed, then it taps
// the close button.
class Autoplay final : public Component {
public:
    // The column the strategy picks for the falling block, or -1 when it should not move.
    static int ChooseColumn(const GameBroadManager& board);

protected:
    void Update() override;

private:
    bool WatchAd();
    // Collects every cash offer (a video offer only when a rewarded video is loaded; otherwise it is
    // dismissed), claims the sign-in, closes the level-reward page and taps the flying card.
    bool PlayCash();
    bool PlayBoard();
    bool TapThroughPages();
    bool TapButton(const char* pageObject, const char* buttonName, float minShownSeconds);
    bool TapObject(const Transform& object);

    int m_plannedSpawn { -1 };
    float m_idle { 0 };
};
