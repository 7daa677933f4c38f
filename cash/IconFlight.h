#pragma once
#include <vector>

#include "platform/runtime/Handle.h"
#include "platform/runtime/ObjectTemplate.h"
#include "platform/runtime/Vector.h"

class CombineEffect;
class Transform;
class UIDiamond;

// The part the cash and coin flights share: a pool of UIDiamond icons under a marker (their parent
// and destination), spawned with shares that add up to the whole reward, stepped every frame.
// Icons are made only when the pool is empty and never destroyed.
class IconFlight {
public:
    static constexpr int MAX_ICONS = 200;

    // The icon copied when the pool is empty; it must carry a UIDiamond.
    ObjectTemplate m_template;
    Handle<GameObject> m_diamondWorldMarker;
    Handle<CombineEffect> m_effect;
    std::vector<Handle<UIDiamond>> m_pool;
    std::vector<Handle<UIDiamond>> m_inFlight;
    float m_tapticCount { 0 };

    // Spawns min(number, 200) icons at the world position; the shares are 1 each below 200, else
    // number / 200 with the rest on the last icon. Answers the icons spawned.
    int Give(Vector3 pos, int number);
    // Steps every icon; answers the shares of the icons that arrived this frame, in arrival order.
    std::vector<int> Step(float dt);
    bool IsDone() const { return m_inFlight.empty(); }
    int GetCount() const { return static_cast<int>(m_inFlight.size()); }

    // The share of icon `i` of `count` for a reward of `number` (sum of earlier shares `sum`).
    static int Share(int number, int count, int i, int sum);

private:
    UIDiamond* TakeIcon();
};
