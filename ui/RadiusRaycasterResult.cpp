/*
 * Ranks the answers that several canvases' raycasters give to one touch, so the best one can come
 * first. A result stands for the graphic of its first hit, and Clear empties it for reuse. Compare
 * measures against the rect with inner offsets and leaves the touch radius out, so a graphic that
 * is really touched beats one that is merely near.
 */
#include "ui/RadiusRaycasterResult.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "ui/RadiusRaycaster.h"
#include "ui/RadiusTouchUI.h"

void RadiusRaycasterResult::Clear()
{
    m_eventData = nullptr;
    m_rayCaster = nullptr;
    m_list.clear();
}

Graphic* RadiusRaycasterResult::GetGraphic() const
{
    // A first hit without an object counts as no graphic, and Compare then reports a tie.
    if (m_list.empty() || !m_list.front().gameObject) {
        return nullptr;
    }
    return m_list.front().gameObject->GetComponent<Graphic>();
}

int RadiusRaycasterResult::Compare(const RadiusRaycasterResult& r1, const RadiusRaycasterResult& r2)
{
    Graphic* g1 = r1.GetGraphic();
    Graphic* g2 = r2.GetGraphic();
    if (!g1 || !g2 || g1 == g2 || !r1.m_eventData) {
        return 0;
    }
    const Vector2 pointer = r1.m_eventData->position;
    const Rect inner1 = RadiusRaycaster::GetInnerRect(*g1, RadiusTouchUI::Of(*g1));
    const Rect inner2 = RadiusRaycaster::GetInnerRect(*g2, RadiusTouchUI::Of(*g2));
    // Each graphic has its own local space, so the one pointer position is converted once per
    // graphic.
    const Vector2 p1 = g1->ScreenToLocal(pointer);
    const Vector2 p2 = g2->ScreenToLocal(pointer);
    const bool in1 = RadiusRaycaster::IsWithin(inner1, p1);
    const bool in2 = RadiusRaycaster::IsWithin(inner2, p2);
    if (in1 != in2) {
        return in1 ? -1 : 1;
    }
    // Distances decide only when both are outside; two graphics that are both inside go straight
    // to the canvas order. The values are squared, which keeps their order: 25 beats 36 just as 5
    // beats 6.
    if (!in1) {
        const float d1 = RadiusRaycaster::AxisDistance(inner1, p1);
        const float d2 = RadiusRaycaster::AxisDistance(inner2, p2);
        if (d1 != d2) {
            return d1 < d2 ? -1 : 1;
        }
    }
    // A result without a raycaster or canvas ranks as sorting order 0.
    Canvas* c1 = r1.m_rayCaster ? r1.m_rayCaster->GetCanvas() : nullptr;
    Canvas* c2 = r2.m_rayCaster ? r2.m_rayCaster->GetCanvas() : nullptr;
    const int o1 = c1 ? c1->GetSortingOrder() : 0;
    const int o2 = c2 ? c2->GetSortingOrder() : 0;
    if (o1 != o2) {
        return o1 > o2 ? -1 : 1;
    }
    if (g1->GetDepth() == g2->GetDepth()) {
        return 0;
    }
    return g1->GetDepth() < g2->GetDepth() ? -1 : 1;
}
