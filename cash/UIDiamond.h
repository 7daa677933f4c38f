#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector.h"

// One flying reward icon. A flight has two phases: a burst from where it was placed to a random
// point beside it (after its delay), then homing to its parent marker with damped smoothing,
// shrinking as it nears. OnUpdate steps it and answers true once it has arrived.
class UIDiamond : public Component {
public:
    // Within this distance of the marker (canvas units) an icon has arrived.
    static constexpr float ARRIVE_DISTANCE = 15.000001f;

    void Collect(int coins, float delay);
    bool OnUpdate();
    int GetCoins() const { return m_coins; }

    void Show(float distance, float delayTimer);
    float GetTimer() const { return m_timer; }
    void SetTimer(float timer) { m_timer = timer; }
    bool IsFnished() const { return m_timer >= 1; }

    Vector3 m_vel { 0, 0, 0 };
    float m_moveTimer { -1 };
    float m_speedFactor { 1 };
    int m_coins { 1 };
    Vector3 m_orgRot { 0, 0, 0 };
    Vector3 m_startedPos { 0, 0, 0 };
    Vector3 m_randomDir { 0, 0, 0 };
    float m_timer { 0 };
};
