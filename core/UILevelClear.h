#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class CombineEffect;
class Tile;
class UITargetNumber;

// The level clear: lifts the winning block off the board, celebrates it in the centre, advances
// the stored target, shows the win page, then flies the tile into the target display.
class UILevelClear : public Component {
public:
    static constexpr float SPEED = 1.15f;
    // Seconds the centred winning tile stays on screen at least before it flies off: the win page
    // normally holds it there, and without one the celebration would last a few frames.
    static constexpr double MIN_CELEBRATION_TIME = 1.5;

    void ShowWinTile(Tile* tile);
    void ShowOrderNumber(int number, UITargetNumber* targetNumber);
    bool IsShowing() const { return GetGameObject().IsActiveSelf(); }

    Handle<GameObject> m_holder;
    Handle<Tile> m_orderTile;
    Handle<GameObject> m_bgHolder;
    Handle<UITargetNumber> m_target;
    Handle<CombineEffect> m_winEffect;

private:
    Routine WinRoutine(Vector3 start);
    Routine RewardRoutine();
    Routine FlyToTarget();
    void PopTile();
    void SetBackground(bool shown);

    double m_centredAt { 0 };
};
