#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class Tile;
class UITargetNumber;

// The level intro: a tile showing the target waits in the centre, then flies into the target display.
class UIOrder : public Component {
public:
    static constexpr float SPEED = 1.15f;

    void ShowOrderNumber(int number, UITargetNumber* targetNumber);
    bool IsShowing() const { return GetGameObject().IsActiveSelf(); }

    Handle<GameObject> m_holder;
    Handle<Tile> m_orderTile;
    Handle<UITargetNumber> m_target;

protected:
    void Update() override;

private:
    float m_timer { 0 };
};
