#pragma once
#include "platform/runtime/Component.h"

class GameBroadManager;

// A built-in player for long headless runs. It plays through the real input path (press on the
// board, drag to a column, release), with a simple greedy strategy, and taps through the pages that
// stand between games (tap to start, continue, lose → restart, home → play).
class Autoplay final : public Component {
public:
    // The column the strategy picks for the falling block, or -1 when it should not move.
    static int ChooseColumn(const GameBroadManager& board);

protected:
    void Update() override;

private:
    bool PlayBoard();
    bool TapThroughPages();
    bool TapButton(const char* pageObject, const char* buttonName, float minShownSeconds);

    int m_plannedSpawn { -1 };
    float m_idle { 0 };
};
