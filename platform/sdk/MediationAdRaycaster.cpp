/*
 * Collects the graphics of its own canvas under the pointer and appends them to the shared
 * results, topmost first. Without a canvas or on an inactive object it adds nothing.
 */
#include "platform/sdk/MediationAdRaycaster.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"

void MediationAdRaycaster::Raycast(PointerEventData& data, std::vector<RaycastResult>& results)
{
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !GetGameObject().IsActiveInHierarchy()) {
        return;
    }
    const Vector2 p = data.position;
    std::vector<Graphic*> hits;
    for (Graphic* g : canvas->GetGraphics()) {
        // A graphic with depth -1 is left out, as are disabled ones and those that take no
        // touches.
        if (g->GetDepth() != -1 && g->IsRaycastTarget() && g->IsActiveAndEnabled() && g->ContainsScreenPoint(p)) {
            hits.push_back(g);
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Graphic* a, const Graphic* b) { return a->GetDepth() > b->GetDepth(); });
    for (Graphic* g : hits) {
        RaycastResult r;
        r.gameObject = &g->GetGameObject();
        r.module = this;
        // Counts on from hits already in the list, so indices stay unique across raycasters.
        r.index = static_cast<int>(results.size());
        r.depth = g->GetDepth();
        r.sortingOrder = canvas->GetSortingOrder();
        r.screenPosition = p;
        results.push_back(r);
    }
}
