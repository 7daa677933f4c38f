#pragma once
#include <climits>

#include "platform/ui/BaseRaycaster.h"

// Touches on a shown ad go to the ad alone, as they would to the ad's own screen on a phone: this
// raycaster ranks above every other module and reports the hits of its canvas, topmost first.
class MediationAdRaycaster final : public BaseRaycaster {
public:
    static constexpr int PRIORITY = INT_MAX;

    void Raycast(PointerEventData& data, std::vector<RaycastResult>& results) override;
    int GetSortOrderPriority() override { return PRIORITY; }
    int GetRenderOrderPriority() override { return PRIORITY; }
};
