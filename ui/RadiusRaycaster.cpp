/*
 * Picks the graphic a touch is meant for when touch areas may reach beyond the graphics' own
 * rectangles. RaycastManual rejects points outside the viewport, the longer Raycast gathers the
 * graphics hit, and CompareGraphics chooses between them, so a canvas reports at most one graphic.
 * While a handler is active, the event system's Raycast stays silent and the handler calls
 * RaycastManual instead. Enabled raycasters are also kept in a static list, from which a handler
 * created later fills its own.
 */
#include "ui/RadiusRaycaster.h"

#include <algorithm>
#include <cfloat>

#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "ui/RadiusRaycastHandler.h"
#include "ui/RadiusTouchUI.h"

namespace {

// Radius hits outrank the toolkit's rectangle raycasters (whose priority is a plain sorting order)
// and, among themselves, follow the canvases' sorting order, top first.
constexpr int RADIUS_PRIORITY_BASE = 1 << 30;

// One buffer shared by all raycasters to save allocations; a raycast clears it at its start, so
// one must be done with it before the next begins.
std::vector<Graphic*>& SortedGraphics()
{
    static std::vector<Graphic*> s_SortedGraphics = [] {
        std::vector<Graphic*> v;
        v.reserve(256);
        return v;
    }();
    return s_SortedGraphics;
}

std::vector<RadiusRaycaster*>& Enabled()
{
    static std::vector<RadiusRaycaster*> enabled;
    return enabled;
}

// As in a sort comparison, -1 puts the first graphic ahead.
int Sign(bool g1First) { return g1First ? -1 : 1; }

int CompareDepthLaterFirst(const Graphic* g1, const Graphic* g2)
{
    if (g1->GetDepth() == g2->GetDepth()) {
        return 0;
    }
    return g1->GetDepth() > g2->GetDepth() ? -1 : 1;
}

} // namespace

const std::vector<RadiusRaycaster*>& RadiusRaycaster::EnabledRaycasters() { return Enabled(); }

void RadiusRaycaster::OnRaycasterEnable()
{
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) {
        Enabled().push_back(this);
    }
    if (RadiusRaycastHandler* handler = RadiusRaycastHandler::I()) {
        handler->AddToList(this);
    }
}

// Both lists hold raw pointers, so a raycaster has to leave them here or they would outlive it.
void RadiusRaycaster::OnRaycasterDisable()
{
    std::erase(Enabled(), this);
    if (RadiusRaycastHandler* handler = RadiusRaycastHandler::I()) {
        handler->RemoveFromList(this);
    }
}

Canvas* RadiusRaycaster::GetCanvas()
{
    // An empty handle is looked up again on the next call, so a canvas that was not there at first
    // is still found later.
    if (!m_Canvas) {
        m_Canvas = GetComponent<Canvas>();
    }
    return m_Canvas.Get();
}

Camera* RadiusRaycaster::GetEventCamera()
{
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->GetEventCamera() : nullptr;
}

int RadiusRaycaster::GetSortOrderPriority()
{
    Canvas* canvas = GetCanvas();
    // Sorting order 5 gives 1073741824 + 5. Only screen overlay canvases get this rank; others
    // keep the default priority.
    return canvas && canvas->IsScreenOverlay() ? RADIUS_PRIORITY_BASE + canvas->GetSortingOrder() : DEFAULT_PRIORITY;
}

int RadiusRaycaster::GetRenderOrderPriority()
{
    Canvas* canvas = GetCanvas();
    return canvas && canvas->IsScreenOverlay() ? RADIUS_PRIORITY_BASE + canvas->GetRenderOrder() : DEFAULT_PRIORITY;
}

void RadiusRaycaster::Raycast(PointerEventData& data, std::vector<RaycastResult>& results)
{
    if (RadiusRaycastHandler::IsActive()) {
        return; // the handler reports for every radius raycaster at once
    }
    RaycastManual(data, results);
}

void RadiusRaycaster::RaycastManual(PointerEventData& data, std::vector<RaycastResult>& results)
{
    Canvas* canvas = GetCanvas();
    if (!canvas) {
        return;
    }
    Camera* camera = GetEventCamera();
    const Vector2 p = data.position;
    Vector3 viewport;
    if (camera) {
        viewport = camera->ScreenToViewportPoint({ p.x, p.y, 0 });
    } else {
        const Vector2 screen = Application::ScreenSize();
        // A screen size of zero gives -1, which the range check below rejects, instead of a
        // division by zero.
        viewport = { screen.x > 0 ? p.x / screen.x : -1.f, screen.y > 0 ? p.y / screen.y : -1.f, 0 };
    }
    if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1) {
        return; // the touch is on another display
    }
    // No physics scene exists, so nothing can block the canvas whatever blockingObjects says.
    const float blockingDistance = FLT_MAX;

    m_RaycastResults.clear();
    Raycast(canvas, camera, p, m_RaycastResults, this);
    for (Graphic* g : m_RaycastResults) {
        if (ignoreReversedGraphics && !g->FacesViewer()) {
            continue;
        }
        float distance = 0;
        if (camera && !canvas->IsScreenOverlay()) {
            // Measured from the camera to the canvas, not to the graphic, so it is the same for
            // every graphic of one canvas. Overlay canvases and those without a camera stay at 0.
            distance = Vector3::Distance(camera->position, canvas->GetTransform().GetPosition());
        }
        if (distance >= blockingDistance) {
            continue;
        }
        RaycastResult r;
        r.gameObject = &g->GetGameObject();
        r.module = this;
        r.distance = distance;
        // The position in the list passed in, which may already hold other raycasters' hits; from
        // the handler the list starts empty and the index is 0.
        r.index = int(results.size());
        r.depth = g->GetDepth();
        results.push_back(r);
    }
}

Rect RadiusRaycaster::GetInnerRect(Graphic& graphic, const RadiusTouchUI* touch)
{
    Rect r = graphic.GetRectTransform().GetCachedRect();
    if (touch && touch->m_useInnerBorderOffset) {
        // The origin moves out by left and bottom, and the size grows by both sides, so the
        // opposite edges move out too. From x 0 and width 100, left 10 and right 20 give x -10 and
        // width 130, with the right edge at 120.
        r.x -= touch->m_innerBorderOffsetLeft;
        r.y -= touch->m_innerBorderOffsetBottom;
        r.width += touch->m_innerBorderOffsetLeft + touch->m_innerBorderOffsetRight;
        r.height += touch->m_innerBorderOffsetBottom + touch->m_innerBorderOffsetTop;
    }
    return r;
}

Rect RadiusRaycaster::GetHitRect(Graphic& graphic, const RadiusTouchUI* touch, const RadiusRaycaster* caster)
{
    Rect r = GetInnerRect(graphic, touch);
    float left = 0, top = 0, right = 0, bottom = 0;
    // The graphic's own radii replace the caster's and are not added to them. Either kind goes on
    // top of the inner rect: an inner span of -10 to 120 with radius 15 on both sides accepts -25
    // to 135.
    if (touch && touch->m_overloadGlobalTouchRadius) {
        left = touch->m_touchRadiusLeft;
        top = touch->m_touchRadiusTop;
        right = touch->m_touchRadiusRight;
        bottom = touch->m_touchRadiusBottom;
    } else if (caster) {
        left = right = caster->m_globalRadiusOverloadX;
        top = bottom = caster->m_globalRadiusOverloadY;
    }
    r.x -= left;
    r.y -= bottom;
    r.width += left + right;
    r.height += bottom + top;
    return r;
}

float RadiusRaycaster::AxisDistance(const Rect& rect, Vector2 p)
{
    // Per axis: the gap to the nearer edge, or 0 when the point lies within the rect's span on that
    // axis. (The exact centre line counts as within; a strict test there would read as no distance.)
    auto axis = [](float lo, float hi, float v) {
        // Each test below covers its own half of the span. For 0 to 10, the value 4 passes the
        // first (-4 >= -5) and 8 the second (-2 > -5), both giving 0; -3 lies outside and gives a
        // gap of 3.
        const float half = (hi - lo) / 2;
        float d = NO_DISTANCE;
        const float below = lo - v;
        if (below >= 0) {
            d = below;
        } else if (below >= -half) {
            d = 0;
        }
        const float above = v - hi;
        if (above >= 0 && above < d) {
            d = above;
        } else if (above > -half) {
            d = 0;
        }
        return d;
    };
    const float dy = axis(rect.YMin(), rect.YMax(), p.y);
    const float dx = axis(rect.XMin(), rect.XMax(), p.x);
    // The squared distance is enough for ranking and needs no root: gaps of 3 and 4 give 25.
    // Compare it only with other squared values.
    return dx * dx + dy * dy;
}

void RadiusRaycaster::Raycast(Canvas* canvas, Camera* eventCamera, Vector2 pointerPosition, std::vector<Graphic*>& results,
                              RadiusRaycaster* caster)
{
    std::vector<Graphic*>& candidates = SortedGraphics();
    candidates.clear();
    if (!canvas) {
        return;
    }
    // With the global flag on, graphics without a RadiusTouchUI get the caster's radius as well;
    // otherwise they must be hit in their plain rectangle.
    const bool global = caster && caster->m_globalRadiusOverload;
    for (Graphic* g : canvas->GetGraphics()) {
        if (g->GetDepth() == -1 || !g->IsRaycastTarget()) {
            continue;
        }
        const RadiusTouchUI* touch = RadiusTouchUI::Of(*g);
        // Converted anew for each graphic, because the rectangles are in the graphic's own local
        // space.
        const Vector2 local = g->ScreenToLocal(pointerPosition);
        if (touch || global) {
            if (!GetHitRect(*g, touch, caster).Contains(local)) {
                continue;
            }
        } else if (!g->GetRectTransform().GetCachedRect().Contains(local)) {
            continue;
        }
        // The filters get the real screen point, even when it lies only in the widened margin
        // around the graphic.
        if (!g->PassesRaycastFilters(pointerPosition, eventCamera)) {
            continue;
        }
        candidates.push_back(g);
    }
    if (candidates.empty()) {
        return;
    }
    // The first of the candidates in the comparison's order; on a tie the earlier candidate stays.
    Graphic* best = candidates.front();
    for (size_t i = 1; i < candidates.size(); ++i) {
        if (CompareGraphics(candidates[i], best, pointerPosition, caster) < 0) {
            best = candidates[i];
        }
    }
    results.push_back(best);
}

// Decides which of two graphics a touch belongs to; a negative answer means g1. Each point may be
// tested only against the rect of its own graphic, since p1 and p2 are in different local spaces.
int RadiusRaycaster::CompareGraphics(Graphic* g1, Graphic* g2, Vector2 pointerPosition, RadiusRaycaster* caster)
{
    if (g1 == g2) {
        return 0;
    }
    const RadiusTouchUI* t1 = RadiusTouchUI::Of(*g1);
    const RadiusTouchUI* t2 = RadiusTouchUI::Of(*g2);
    const Vector2 p1 = g1->ScreenToLocal(pointerPosition);
    const Vector2 p2 = g2->ScreenToLocal(pointerPosition);
    const Rect inner1 = GetInnerRect(*g1, t1);
    const Rect inner2 = GetInnerRect(*g2, t2);
    using Priority = RadiusTouchUI::Priority;

    if ((t1 && t2) || (caster && caster->m_globalRadiusOverload)) {
        // Priority counts only when both graphics carry settings; under the global flag one may
        // have none, and the choice then starts with the inner rects.
        if (t1 && t2 && t1->m_priority != t2->m_priority) {
            return Sign(int(t1->m_priority) > int(t2->m_priority));
        }
        const bool in1 = IsWithin(inner1, p1);
        const bool in2 = IsWithin(inner2, p2);
        // A graphic touched inside its inner rect beats one reached only through its radius, even
        // if the other has the greater depth.
        if (in1 != in2) {
            return Sign(in1);
        }
        if (!in1) {
            // Both were reached through their margins, so the nearer one wins: gaps of 3 and 5
            // compare as 9 < 25 and give -1. Equal distances give 1, which in Raycast, where g1 is
            // the challenger, keeps the earlier candidate.
            return Sign(AxisDistance(inner1, p1) < AxisDistance(inner2, p2));
        }
    } else if (t1) {
        // Only g1 has settings here. Low yields to the plain graphic and High beats it, wherever
        // the touch lies. With another priority, a touch in the margin alone loses, because the
        // plain graphic was hit in its own rectangle; a touch within the inner rect leaves the
        // choice to depth.
        if (t1->m_priority == Priority::Low) {
            return 1;
        }
        if (t1->m_priority == Priority::High) {
            return -1;
        }
        if (!IsWithin(inner1, p1)) {
            return 1;
        }
    } else if (t2) {
        // The same rules with the signs swapped, as the settings now belong to g2.
        if (t2->m_priority == Priority::Low) {
            return -1;
        }
        if (t2->m_priority == Priority::High) {
            return 1;
        }
        if (!IsWithin(inner2, p2)) {
            return -1;
        }
    }
    // Reached when nothing above separates the two; the greater depth wins, so 7 against 3 gives
    // -1 for the graphic at 7.
    return CompareDepthLaterFirst(g1, g2);
}

Rect RadiusRaycaster::RectTransformToScreenSpace(RectTransform& transform)
{
    const Vector2 size = transform.GetSize();
    const Vector3 scale = transform.GetTransform().GetLossyScale();
    const float w = size.x * scale.x;
    const float h = size.y * scale.y;
    const Vector3 position = transform.GetTransform().GetPosition();
    const Vector2 pivot = transform.GetPivot();
    const float screenHeight = Application::ScreenSize().y;
    // Flips y from counting up to counting down and answers the upper left corner. The pivot is
    // measured from the bottom, so 1 - pivot.y is the share above it: screen height 1000, position
    // 300, height 100 and pivot 0.25 give 700 - 75 = 625. Rotation is not taken into account.
    return { position.x - w * pivot.x, (screenHeight - position.y) - h * (1 - pivot.y), w, h };
}
