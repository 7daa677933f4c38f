#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

// The cash card that shows on the board once 30 seconds have passed without a reward popup, and
// raises "FlyPP" when tapped. The game flow arms it when play begins and disarms it at a level
// clear and at game over; while disarmed, or while the cash feature is off, it never shows.
class FlyingPPCard : public Component {
public:
    static constexpr float SHOW_TIMER = 30.0f;

    void Enable() { m_isEnable = true; }
    void Disable();
    bool IsArmed() const { return m_isEnable; }
    bool IsShown() const;
    void OnClicked();

    Handle<GameObject> m_flyingPPObj;
    float m_timer { 0 };

protected:
    void Awake() override;
    void Update() override;

private:
    void SetShown(bool shown);

    bool m_isEnable { false };
};
