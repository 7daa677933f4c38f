/*
 * Runs the UI each frame: input goes to the event system, then Draw lays out the root canvases,
 * paints every collected canvas in sorted order and finishes with the overlays. Layout collects
 * the canvases and caches the rects that drawing reads, so it has to come first. Canvases,
 * overlays and the running depth counter live in one static state, whose vectors keep their
 * capacity between frames.
 */
#include "platform/ui/UiRuntime.h"

#include <algorithm>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/OverlayDrawer.h"
#include "platform/ui/RectClip.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiParts.h"

namespace {

struct CanvasEntry {
    Canvas* canvas { nullptr };
    // Position in the hierarchy walk, which settles ties between equal sorting orders because
    // std::sort is not stable.
    int hierarchyIndex { 0 };
};

struct State {
    std::vector<CanvasEntry> canvases;
    // Pointers are borrowed, so an overlay has to be removed before it is destroyed or Draw would
    // call a dead object.
    std::vector<OverlayDrawer*> overlays;
    std::vector<OverlayDrawer*> overlayOrder;
    int depth { 0 };
    int lastGraphicCount { 0 };
    State()
    {
        canvases.reserve(64);
        overlays.reserve(8);
        overlayOrder.reserve(8);
    }
};

State& S()
{
    static State state;
    return state;
}

// The first live, enabled component of the object that is the part (see UiParts).
Component* EnabledPart(const GameObject& o, UiParts::Part part)
{
    for (const auto& c : o.Components()) {
        if ((UiParts::Of(*c) & part) && !c->IsDestroyed() && c->IsEnabled()) {
            return c.get();
        }
    }
    return nullptr;
}

Canvas* EnabledCanvas(const GameObject& o)
{
    Component* c = EnabledPart(o, UiParts::CANVAS);
    return c ? UiParts::AsCanvas(*c) : nullptr;
}

// Walks parents before children, so a nested canvas gets a higher index than the one around it
// and, at equal sorting order, draws over it. An inactive or destroyed object hides its whole
// subtree.
void CollectCanvases(GameObject& o, int& index)
{
    if (!o.IsActiveSelf() || o.IsDestroyed()) {
        return;
    }
    if (Canvas* canvas = EnabledCanvas(o)) {
        // Must precede the IsRootCanvas test that Layout makes once everything is collected.
        canvas->RefreshRoot();
        S().canvases.push_back({ canvas, index++ });
    }
    for (const auto& child : o.Children()) {
        CollectCanvases(*child, index);
    }
}

void LayoutSubtree(GameObject& o, const Rect& parentRect)
{
    Rect rect { };
    GridLayoutGroup* grid = nullptr;
    RectTransform* rt = nullptr;
    for (const auto& c : o.Components()) {
        const uint8_t parts = UiParts::Of(*c);
        if (!parts || c->IsDestroyed()) {
            continue;
        }
        // The first rect transform counts even if disabled, whereas a grid has to be enabled.
        if (!rt && (parts & UiParts::RECT_TRANSFORM)) {
            rt = UiParts::AsRectTransform(*c);
        }
        if (!grid && (parts & UiParts::GRID_LAYOUT) && c->IsEnabled()) {
            grid = UiParts::AsGridLayout(*c);
        }
    }
    // Order matters: the object's own rect is resolved first, the grid then arranges the children,
    // and only after that do the children resolve theirs. Without a rect transform the children
    // are given an empty parent rect.
    if (rt) {
        rect = rt->ResolveIn(parentRect);
    }
    if (grid) {
        grid->ApplyLayout();
    }
    for (const auto& child : o.Children()) {
        if (child->IsActiveSelf() && !child->IsDestroyed()) {
            LayoutSubtree(*child, rect);
        }
    }
}

Rect ClipRectOf(RectClip& clip) { return clip.GetScreenRect(); }

void DrawNode(GameObject& o, const Affine2D& parentWorld, const Affine2D& toScreen, float alpha, Canvas& canvas, bool top,
              Renderer* renderer)
{
    // One look at the components for every part this node plays; most nodes have none but their
    // rect transform and a graphic.
    uint8_t present = 0;
    for (const auto& c : o.Components()) {
        if (!c->IsDestroyed() && c->IsEnabled()) {
            present |= UiParts::Of(*c);
        }
    }
    // The flag lets the canvas being drawn past this test on its own object.
    if (!top && (present & UiParts::CANVAS)) {
        return; // a nested canvas draws in its own turn
    }
    // Built from the parent's matrix on the way down, which spares each node a walk up to the
    // root.
    const Affine2D world = parentWorld * o.GetTransform().LocalMatrix();
    RectClip* clip = nullptr;
    if (present & (UiParts::CANVAS_GROUP | UiParts::RECT_CLIP)) {
        for (const auto& c : o.Components()) {
            if (c->IsDestroyed() || !c->IsEnabled()) {
                continue;
            }
            if (auto* group = UiParts::AsCanvasGroup(*c)) {
                // Alpha is a by-value parameter, so the change reaches this node and its
                // descendants but no siblings. A group of 0.5 under 0.5 gives 0.25, or 0.5 if it
                // ignores its parents.
                alpha = group->GetIgnoreParentGroups() ? group->GetAlpha() : alpha * group->GetAlpha();
            } else if (auto* rc = UiParts::AsRectClip(*c)) {
                clip = rc;
            }
        }
    }
    // Pushed before the node's own graphics and popped after its children, so it bounds both. The
    // pop repeats this condition to keep the two balanced.
    if (clip && renderer) {
        renderer->PushClipRect(ClipRectOf(*clip));
    }
    for (const auto& c : o.Components()) {
        if (!(present & UiParts::GRAPHIC)) {
            break;
        }
        if (c->IsDestroyed() || !c->IsEnabled()) {
            continue;
        }
        auto* graphic = UiParts::AsGraphic(*c);
        if (!graphic) {
            continue;
        }
        graphic->EnsureCanvas(canvas);
        // Numbered even when nothing is painted, so the order and the graphic count do not depend
        // on alpha or on having a renderer.
        graphic->SetDepth(S().depth++);
        if (renderer && alpha > 0) {
            UiDrawContext context;
            context.renderer = renderer;
            context.transform = toScreen * world;
            context.alpha = alpha;
            // The rect was cached during layout; drawing does not resolve it again.
            context.rect = graphic->GetRectTransform().GetCachedRect();
            graphic->Draw(context);
        }
    }
    // Size and element are read again at every step, so a child added while drawing leaves no
    // stale iterator behind.
    for (size_t i = 0; i < o.Children().size(); ++i) {
        GameObject& child = *o.Children()[i];
        if (child.IsActiveSelf() && !child.IsDestroyed()) {
            DrawNode(child, world, toScreen, alpha, canvas, false, renderer);
        }
    }
    if (clip && renderer) {
        renderer->PopClipRect();
    }
}

// Each canvas starts its own walk, so the alpha and matrix of the objects above it are fetched
// here; a nested canvas would otherwise lose its ancestors' fade and placement.
void DrawCanvas(Canvas& canvas, Renderer* renderer)
{
    GameObject& object = canvas.GetGameObject();
    GameObject* parent = object.GetParent();
    const float alpha = parent ? CanvasGroup::EffectiveAlpha(*parent) : 1.f;
    const Affine2D parentWorld = parent ? parent->GetTransform().LocalToWorld() : Affine2D::Identity();
    DrawNode(object, parentWorld, canvas.WorldToScreenMatrix(), alpha, canvas, true, renderer);
}

} // namespace

void UiRuntime::ProcessInput()
{
    if (EventSystem* es = EventSystem::Current(); es && es->IsActiveAndEnabled()) {
        es->Process();
    }
}

void UiRuntime::Layout()
{
    State& s = S();
    s.canvases.clear();
    int index = 0;
    for (Scene* scene : SceneManager::LoadedScenes()) {
        // A scene still being built is left out until its objects are complete.
        if (scene->IsBuilding()) {
            continue;
        }
        for (const auto& root : scene->Roots()) {
            CollectCanvases(*root, index);
        }
    }
    const Vector2 screen = Application::ScreenSize();
    for (const CanvasEntry& e : s.canvases) {
        // Nested canvases are reached by the walk from their root, so laying them out here would
        // repeat the work with the wrong parent rect.
        if (e.canvas->IsRootCanvas()) {
            e.canvas->UpdateRootLayout(screen);
            LayoutSubtree(e.canvas->GetGameObject(), { });
        }
    }
}

// Lays out one root at once, leaving the collected canvas list as it is.
void UiRuntime::LayoutCanvas(Canvas& root)
{
    root.UpdateRootLayout(Application::ScreenSize());
    LayoutSubtree(root.GetGameObject(), { });
}

void UiRuntime::Draw(Renderer* renderer)
{
    Layout();
    State& s = S();
    std::sort(s.canvases.begin(), s.canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.canvas->GetSortingOrder() != b.canvas->GetSortingOrder()) {
            return a.canvas->GetSortingOrder() < b.canvas->GetSortingOrder();
        }
        return a.hierarchyIndex < b.hierarchyIndex;
    });
    // Covers all canvases, including those not collected, so a graphic that is not reached this
    // frame keeps -1 and cannot pass for drawn.
    for (Canvas* canvas : Canvas::All()) {
        for (Graphic* g : canvas->GetGraphics()) {
            g->SetDepth(-1);
        }
    }
    // One counter runs through all canvases, so a higher depth means later in the whole frame.
    s.depth = 0;
    for (size_t i = 0; i < s.canvases.size(); ++i) {
        Canvas* canvas = s.canvases[i].canvas;
        canvas->SetRenderOrder(int(i));
        DrawCanvas(*canvas, renderer);
    }
    s.lastGraphicCount = s.depth;

    // Insertion sort: stable and allocation-free for the handful of overlays there are.
    s.overlayOrder.assign(s.overlays.begin(), s.overlays.end());
    for (size_t i = 1; i < s.overlayOrder.size(); ++i) {
        // Sorts by falling depth, so the lowest is drawn last, on top. The strict comparison
        // leaves equals in order of registration: 1, 5, 5 becomes 5, 5, 1.
        for (size_t j = i; j > 0 && s.overlayOrder[j - 1]->GetOverlayDepth() < s.overlayOrder[j]->GetOverlayDepth(); --j) {
            std::swap(s.overlayOrder[j - 1], s.overlayOrder[j]);
        }
    }
    const Vector2 screen = Application::ScreenSize();
    // Walks the copy, so an overlay that registers or removes one while drawing does not disturb
    // the loop.
    for (OverlayDrawer* overlay : s.overlayOrder) {
        overlay->DrawOverlay(renderer, screen);
    }
}

void UiRuntime::Install(Application& app)
{
    app.AddPhaseCallback(Application::Phase::Input, [] { ProcessInput(); });
    // The renderer is looked up at each draw, so one created after Install is found. With none,
    // layout and depths are still updated.
    app.AddPhaseCallback(Application::Phase::Draw, [] { Draw(Renderer::I()); });
}

void UiRuntime::AddOverlay(OverlayDrawer* overlay)
{
    // Null and repeated overlays are ignored, so each is drawn once per frame and a single removal
    // is enough.
    if (overlay && std::find(S().overlays.begin(), S().overlays.end(), overlay) == S().overlays.end()) {
        S().overlays.push_back(overlay);
    }
}

void UiRuntime::RemoveOverlay(OverlayDrawer* overlay) { std::erase(S().overlays, overlay); }

int UiRuntime::GetLastGraphicCount() { return S().lastGraphicCount; }
