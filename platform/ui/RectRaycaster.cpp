/*
 * Collects the graphics of one canvas that lie under the pointer and appends them to the caller's
 * results, highest depth first. The canvas is looked up once and kept in a handle, and it also
 * supplies the event camera and the ranking values. Candidates go through a buffer shared by all
 * raycasters, so Raycast must not be entered again while it runs.
 */
#include "platform/ui/RectRaycaster.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace {
std::vector<Graphic*>& Scratch()
{
    static std::vector<Graphic*> graphics = [] {
        std::vector<Graphic*> v;
        v.reserve(256);
        return v;
    }();
    return graphics;
}
} // namespace

Canvas* RectRaycaster::GetCanvas()
{
    if (!m_canvas) {
        m_canvas = GetComponent<Canvas>();
    }
    return m_canvas.Get();
}

Camera* RectRaycaster::GetEventCamera()
{
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->GetEventCamera() : nullptr;
}

int RectRaycaster::GetSortOrderPriority()
{
    Canvas* canvas = GetCanvas();
    // Only a screen-overlay canvas ranks by its own order; other canvases, or none, get the
    // default.
    return canvas && canvas->IsScreenOverlay() ? canvas->GetSortingOrder() : DEFAULT_PRIORITY;
}

int RectRaycaster::GetRenderOrderPriority()
{
    Canvas* canvas = GetCanvas();
    return canvas && canvas->IsScreenOverlay() ? canvas->GetRenderOrder() : DEFAULT_PRIORITY;
}

void RectRaycaster::Raycast(PointerEventData& data, std::vector<RaycastResult>& results)
{
    Canvas* canvas = GetCanvas();
    if (!canvas) {
        return;
    }
    Camera* camera = GetEventCamera();
    const Vector2 screen = Application::ScreenSize();
    const Vector2 p = data.position;
    // An axis with no screen size yields -1, which the range test below rejects, so nothing is
    // divided by zero.
    const Vector3 viewport = camera ? camera->ScreenToViewportPoint({ p.x, p.y, 0 })
                                    : Vector3 { screen.x > 0 ? p.x / screen.x : -1, screen.y > 0 ? p.y / screen.y : -1, 0 };
    if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1) {
        return;
    }
    std::vector<Graphic*>& hits = Scratch();
    hits.clear();
    for (Graphic* g : canvas->GetGraphics()) {
        // The flag tests come first, so the geometry and filter tests run only for graphics that
        // can be hit.
        if (g->GetDepth() == -1 || !g->IsRaycastTarget() || !g->IsActiveAndEnabled()) {
            continue;
        }
        if (!g->ContainsScreenPoint(p) || !g->PassesRaycastFilters(p, camera)) {
            continue;
        }
        if (ignoreReversedGraphics && !g->FacesViewer()) {
            continue;
        }
        hits.push_back(g);
    }
    std::sort(hits.begin(), hits.end(), [](const Graphic* a, const Graphic* b) { return a->GetDepth() > b->GetDepth(); });
    // Measured from the camera to the canvas, not to each graphic, so all hits of one call share
    // it; it is 0 without a camera.
    const float distance = camera ? Vector3::Distance(camera->position, canvas->GetTransform().GetPosition()) : 0.f;
    for (Graphic* g : hits) {
        RaycastResult r;
        r.gameObject = &g->GetGameObject();
        r.module = this;
        r.distance = distance;
        r.index = int(results.size());
        r.depth = g->GetDepth();
        r.sortingOrder = canvas->GetSortingOrder();
        r.screenPosition = p;
        results.push_back(r);
    }
}
