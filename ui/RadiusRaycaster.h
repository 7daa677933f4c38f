#pragma once
#include <vector>

#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"
#include "platform/ui/BaseRaycaster.h"

class Canvas;
class Graphic;
class RadiusTouchUI;

// The page canvases' raycaster (on the canvas's object). Fingers are imprecise, so a touchable
// graphic takes touches within a touch radius around its drawn rect; when several graphics of the
// canvas qualify, one is picked by priority, by whether the touch is really inside, and by the
// touch's distance to each. A canvas yields at most one hit. While a RadiusRaycastHandler exists,
// it runs every enabled radius raycaster itself and this raycaster's own Raycast stays silent.
//
// Distances and radii are in the graphic's own layout units (before its scale).
class RadiusRaycaster : public BaseRaycaster {
public:
    enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };
    static constexpr int kNoEventMaskSet = -1;
    static constexpr float NO_DISTANCE = 1000000.f;

    bool m_globalRadiusOverload { false };
    float m_globalRadiusOverloadX { 10 };
    float m_globalRadiusOverloadY { 10 };
    bool m_debugDrawTouchRadius { false };
    bool ignoreReversedGraphics { true };
    // The runtime has no physics scene, so blocking geometry never exists and never blocks.
    BlockingObjects blockingObjects { BlockingObjects::None };
    int m_BlockingMask { kNoEventMaskSet };

    void Raycast(PointerEventData& data, std::vector<RaycastResult>& results) override;
    // Appends at most one result for this canvas.
    void RaycastManual(PointerEventData& data, std::vector<RaycastResult>& results);
    Camera* GetEventCamera() override;
    // A screen-overlay canvas ranks by its sorting (and draw) order, the top canvas first.
    int GetSortOrderPriority() override;
    int GetRenderOrderPriority() override;
    Canvas* GetCanvas();

    // The candidate graphic of one canvas for a touch (at most one) into `results`.
    static void Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, std::vector<Graphic*>& results,
                        RadiusRaycaster* caster);
    // Negative: g1 first. Equal gaps go to g2.
    static int CompareGraphics(Graphic* g1, Graphic* g2, Vector2 pointerPosition, RadiusRaycaster* caster);

    // A layout element's rect in screen pixels with the origin at the top left.
    static Rect RectTransformToScreenSpace(class RectTransform& transform);

    // The graphic's rect grown by inner offset plus touch radius on each side (local units).
    static Rect GetHitRect(Graphic& graphic, const RadiusTouchUI* touch, const RadiusRaycaster* caster);
    // The graphic's rect with the inner offsets alone.
    static Rect GetInnerRect(Graphic& graphic, const RadiusTouchUI* touch);
    // Squared per-axis distance of a local point to a rect; an axis whose span holds the point adds 0.
    static float AxisDistance(const Rect& rect, Vector2 localPoint);
    static bool IsWithin(const Rect& rect, Vector2 localPoint) { return rect.Contains(localPoint); }

    // Every enabled radius raycaster, in the order they were enabled.
    static const std::vector<RadiusRaycaster*>& EnabledRaycasters();

protected:
    void OnRaycasterEnable() override;
    void OnRaycasterDisable() override;

private:
    Handle<Canvas> m_Canvas;
    std::vector<Graphic*> m_RaycastResults;
};
