#pragma once
#include <vector>

#include "platform/ui/RaycastResult.h"

class Graphic;
class RadiusRaycaster;
struct PointerEventData;

// One radius raycaster's answer to a pointer event, pooled by the handler.
class RadiusRaycasterResult {
public:
    PointerEventData* m_eventData { nullptr };
    RadiusRaycaster* m_rayCaster { nullptr };
    std::vector<RaycastResult> m_list;

    RadiusRaycasterResult() { m_list.reserve(4); }
    void Clear();
    // The graphic of the first result, or none.
    Graphic* GetGraphic() const;

    // Negative: r1 first. Inside beats outside, then the smaller distance, then the canvas with
    // the higher sorting order, then the lower depth.
    static int Compare(const RadiusRaycasterResult& r1, const RadiusRaycasterResult& r2);
};
