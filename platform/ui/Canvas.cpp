/*
 * Ties UI graphics to the canvas they draw on and fits root canvases to the screen. Render mode,
 * scale factor and camera are read from the topmost canvas, which is looked up once and cached, so
 * the values set on a nested canvas have no effect while it is nested. The layout step stores the
 * scale factor that later queries return, and places the transform so that canvas units land on
 * screen pixels.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRuntime.h"

namespace {
std::vector<Canvas*>& Registry()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}
} // namespace

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::Awake()
{
    m_rect = GetComponent<RectTransform>();
    if (!m_rect) {
        m_rect = GetGameObject().AddComponent<RectTransform>();
    }
    Registry().push_back(this);
    m_graphics.reserve(32);
    if (IsRootCanvas()) {
        UiRuntime::LayoutCanvas(*this);
    }
}

void Canvas::OnDestroy()
{
    std::erase(Registry(), this);
    // ForgetCanvas must not unregister the graphic from this canvas, since that would erase from
    // the vector being walked.
    for (Graphic* graphic : m_graphics) {
        graphic->ForgetCanvas(*this);
    }
    m_graphics.clear();
}

RectTransform& Canvas::GetRectTransform()
{
    if (!m_rect) {
        m_rect = GetComponent<RectTransform>();
        if (!m_rect) {
            m_rect = GetGameObject().AddComponent<RectTransform>();
        }
    }
    return *m_rect;
}

bool Canvas::IsRootCanvas() const
{
    for (GameObject* o = GetGameObject().GetParent(); o; o = o->GetParent()) {
        if (o->GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

void Canvas::RefreshRoot()
{
    Canvas* root = this;
    // The walk goes on past the first canvas found, so the topmost one wins.
    for (GameObject* o = GetGameObject().GetParent(); o; o = o->GetParent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            root = c;
        }
    }
    m_root = root;
    m_rootParent = GetGameObject().GetParent();
}

Canvas* Canvas::GetRootCanvas()
{
    // Only a change of the direct parent is noticed here; a change higher up takes effect at the
    // next RefreshRoot.
    if (!m_root || m_rootParent != GetGameObject().GetParent()) {
        RefreshRoot();
    }
    return m_root.Get();
}

CanvasRenderMode Canvas::GetRenderMode() const
{
    return const_cast<Canvas*>(this)->GetRootCanvas()->m_renderMode;
}

float Canvas::GetScaleFactor() { return GetRootCanvas()->m_scaleFactor; }

bool Canvas::IsScreenOverlay()
{
    Canvas* root = GetRootCanvas();
    return root->m_renderMode == CanvasRenderMode::ScreenOverlay || !root->m_worldCamera;
}

Camera* Canvas::GetEventCamera()
{
    Canvas* root = GetRootCanvas();
    return root->m_renderMode == CanvasRenderMode::ScreenOverlay ? nullptr : root->m_worldCamera;
}

Affine2D Canvas::WorldToScreenMatrix()
{
    Camera* camera = GetEventCamera();
    return camera ? camera->WorldToScreenMatrix() : Affine2D::Identity();
}

Vector2 Canvas::ScreenToWorldPoint(Vector2 screen)
{
    Camera* camera = GetEventCamera();
    return camera ? camera->ScreenToWorldMatrix().Apply(screen) : screen;
}

void Canvas::RegisterGraphic(Graphic& graphic)
{
    if (std::find(m_graphics.begin(), m_graphics.end(), &graphic) == m_graphics.end()) {
        m_graphics.push_back(&graphic);
    }
}

void Canvas::UnregisterGraphic(Graphic& graphic) { std::erase(m_graphics, &graphic); }

void Canvas::UpdateRootLayout(Vector2 screen)
{
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const float scale = scaler ? scaler->ComputeScaleFactor(screen) : 1.f;
    const Vector2 size = scaler ? scaler->ComputeCanvasSize(screen, scale) : screen;
    m_scaleFactor = scale;
    RectTransform& rect = GetRectTransform();
    // The position computed below is the screen's centre, so the pivot must be the rect's centre.
    if (rect.GetPivot() != Vector2 { 0.5f, 0.5f }) {
        rect.SetPivot({ 0.5f, 0.5f });
    }
    rect.SetDrivenSize(size);

    // Scale applies first, then the shift: on a 1080 wide screen at scale 2, a point 100 units
    // right of centre lands at 540 + 200 = 740 pixels.
    Affine2D world = Affine2D::Translation(screen.x / 2, screen.y / 2) * Affine2D::Scale(scale, scale);
    float z = 0;
    if (Camera* camera = GetEventCamera()) {
        world = camera->ScreenToWorldMatrix() * world;
        z = camera->position.z + m_planeDistance;
    }
    Transform& t = GetTransform();
    if (Transform* parent = t.GetParent()) {
        world = parent->WorldToLocal() * world;
        // The 2D matrix carries no depth, so the parent's z is taken off separately.
        z -= parent->GetPosition().z;
    }
    t.localPosition = { world.tx, world.ty, z };
    t.localScale = { world.ScaleX(), world.ScaleY(), 1 };
    t.localEulerAngles = { 0, 0, 0 };
}
