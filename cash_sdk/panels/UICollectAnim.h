#pragma once
#include <functional>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/ObjectTemplate.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Vector.h"

// A burst of image copies that then fly to a point: the collect panel's currency burst. One burst
// runs at a time; a request while one runs is dropped (its callback never runs).
class UICollectAnim : public Component {
public:
    using AnimFinish = std::function<void()>;

    float range { 180 };
    float timeToBoom { 0.25f };
    float timeToStop { 0.2f };
    float timeToCollect { 0.45f };
    // The image made for each piece of the burst.
    ObjectTemplate piece;

    void BoombToCollectCurrency(Vector3 from, Vector3 to, int count, AnimFinish animFinish);
    void StopAni();
    bool isPlaying() const { return m_running; }
    GameObject* GetParentOfCurrency() const { return parentOfCurrency.Get(); }

    Vector3 startPos { 0, 0, 0 };
    Handle<GameObject> parentOfCurrency;

private:
    Routine Animate(Vector3 to, int count, AnimFinish animFinish);

    bool m_running { false };
    RoutineHandle ani;
};
