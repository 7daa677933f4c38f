#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector.h"

// Flies coins to the coin counter. Until the flight is built the coins are booked at once, so a
// collected pickup is never lost; IsDone() is then always true.
class UIGiveCoinHandler : public Component {
public:
    static constexpr int MAX_COINS = 200;

    // Returns the number of icons the flight would spawn.
    int GiveDiamonds(Vector3 pos, int number, bool minus);
    bool IsDone() const { return true; }
    int GetCount() const { return 0; }
};
