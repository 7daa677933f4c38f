#pragma once
#include "platform/runtime/Component.h"

// The flying cash card of the in-game scene, reduced to arming and disarming until the cash
// feature is built: the game flow arms it when play begins and the board disarms it at a level clear.
class FlyingPPCard : public Component {
public:
    void Enable() { m_isEnable = true; }
    void Disable() { m_isEnable = false; }
    bool IsArmed() const { return m_isEnable; }

private:
    bool m_isEnable { false };
};
