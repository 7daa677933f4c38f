/*
 * Ties a drawable element to its canvas and decides whether a touch may hit it. Enabling finds the
 * nearest canvas and registers there, disabling and destroying unregister, and EnsureCanvas moves
 * the registration when the canvas changes. The canvas link is a handle and is searched again when
 * empty. Touch tests convert the screen point through the canvas, then ask the groups and filters
 * above.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ObjectIndex.h"
#include "platform/ui/RaycastFilter.h"
#include "platform/ui/RectTransform.h"

namespace {
Canvas* FindNearestCanvas(GameObject& object)
{
    for (GameObject* o = &object; o; o = o->GetParent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            return c;
        }
    }
    return nullptr;
}
} // namespace

RectTransform& Graphic::GetRectTransform()
{
    if (!m_rectTransform) {
        // Adds a RectTransform if the object has none, so callers always get a valid reference.
        // The search runs once; later calls use the cached pointer.
        m_rectTransform = GetComponent<RectTransform>();
        if (!m_rectTransform) {
            m_rectTransform = GetGameObject().AddComponent<RectTransform>();
        }
    }
    return *m_rectTransform;
}

Canvas* Graphic::GetCanvas()
{
    if (!m_canvas) {
        m_canvas = FindNearestCanvas(GetGameObject());
    }
    return m_canvas.Get();
}

void Graphic::Awake()
{
    GetRectTransform();
    OnGraphicAwake();
}

void Graphic::OnEnable()
{
    // Searched again instead of trusting the cached link, since the object may have been moved
    // while disabled.
    m_canvas = FindNearestCanvas(GetGameObject());
    if (Canvas* canvas = m_canvas.Get()) {
        canvas->RegisterGraphic(*this);
    }
    OnGraphicEnable();
}

void Graphic::OnDisable()
{
    if (Canvas* canvas = m_canvas.Get()) {
        canvas->UnregisterGraphic(*this);
    }
    m_depth = -1;
    OnGraphicDisable();
}

void Graphic::OnDestroy()
{
    if (Canvas* canvas = m_canvas.Get()) {
        canvas->UnregisterGraphic(*this);
    }
    m_canvas.Reset();
}

void Graphic::SetTouchSettings(Component* settings)
{
    m_touchSettings = settings;
    // Set even when settings is null, so a search that found nothing is remembered as done.
    m_touchSettingsSearched = true;
}

void Graphic::ForgetCanvas(Canvas& canvas)
{
    // A graphic that has already moved to another canvas keeps its new link.
    if (m_canvas.Get() == &canvas) {
        m_canvas.Reset();
    }
}

void Graphic::EnsureCanvas(Canvas& canvas)
{
    if (m_canvas.Get() == &canvas) {
        return;
    }
    // The old canvas must be told before the link is overwritten, or it would keep this graphic
    // registered.
    if (Canvas* old = m_canvas.Get()) {
        old->UnregisterGraphic(*this);
    }
    m_canvas = &canvas;
    // A disabled graphic only takes the link; OnEnable registers it later.
    if (IsActiveAndEnabled()) {
        canvas.RegisterGraphic(*this);
    }
}

Vector2 Graphic::ScreenToLocal(Vector2 screenPoint)
{
    Canvas* canvas = GetCanvas();
    // Without a canvas the screen point is taken as a world point unchanged.
    const Vector2 world = canvas ? canvas->ScreenToWorldPoint(screenPoint) : screenPoint;
    return GetRectTransform().WorldToLocalPoint(world);
}

bool Graphic::ContainsScreenPoint(Vector2 screenPoint)
{
    const Vector2 local = ScreenToLocal(screenPoint);
    return GetRectTransform().GetCachedRect().Contains(local);
}

bool Graphic::PassesRaycastFilters(Vector2 screenPoint, Camera* eventCamera)
{
    if (!CanvasGroup::AllowsTouches(GetGameObject())) {
        return false;
    }
    if (ObjectIndex<RaycastFilter>::Empty()) {
        return true;
    }
    bool valid = true;
    for (GameObject* o = &GetGameObject(); o && valid; o = o->GetParent()) {
        ObjectIndex<RaycastFilter>::ForEach(*o, [&](RaycastFilter& filter) {
            // An inactive filter has no say. The first active one that refuses ends both the inner
            // walk and the climb.
            if (filter.IsFilterActive() && !filter.IsRaycastLocationValid(screenPoint, eventCamera)) {
                valid = false;
            }
            return valid;
        });
    }
    return valid;
}

bool Graphic::FacesViewer() const
{
    // A tilt past 90 degrees about x or y turns the front away; two such flips cancel out.
    bool facing = true;
    for (const Transform* t = &GetTransform(); t; t = t->GetParent()) {
        // The cosine is negative for any turn that shows the back, so angles need no wrapping:
        // 100, 260 and -100 degrees all flip.
        if (std::cos(t->localEulerAngles.x * Mathf::DEG2RAD) < 0) {
            facing = !facing;
        }
        if (std::cos(t->localEulerAngles.y * Mathf::DEG2RAD) < 0) {
            facing = !facing;
        }
    }
    return facing;
}

void Graphic::Draw(const UiDrawContext& context)
{
    Color color = m_color * m_tint;
    color.a *= context.alpha;
    // Fully transparent graphics skip OnDraw altogether.
    if (color.a <= 0.f) {
        return;
    }
    OnDraw(context, color);
}
