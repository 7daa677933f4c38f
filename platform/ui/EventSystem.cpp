/*
 * Runs the pointer through one frame: read the input, raycast, then handle press, move and release
 * in that order, and finally update the selected object. One PointerEventData carries the state of
 * a press from frame to frame: press, move and release all read and change it. Handlers run game
 * code that may destroy objects or change the selection, so objects kept between frames are held
 * in handles and looked up again.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

namespace {
Handle<EventSystem>& CurrentHandle()
{
    static Handle<EventSystem> current;
    return current;
}

// An object counts as its own ancestor, so a pointer going from a child to its parent finds the
// parent as the shared object.
bool IsSelfOrAncestor(const GameObject* ancestor, const GameObject* object)
{
    for (const GameObject* o = object; o; o = o->GetParent()) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}
} // namespace

EventSystem* EventSystem::Current() { return CurrentHandle().Get(); }

void EventSystem::Awake()
{
    // The first system to awake becomes the current one; later ones do not replace it while it
    // lives.
    if (!CurrentHandle()) {
        CurrentHandle() = this;
    }
    m_results.reserve(64);
}

void EventSystem::OnDestroy()
{
    // Destroying a system that is not the current one must leave the current one in place.
    if (CurrentHandle().Get() == this) {
        CurrentHandle().Reset();
    }
}

bool EventSystem::RaycastComparer(const RaycastResult& a, const RaycastResult& b)
{
    // Priorities belong to the raycaster, so two hits of the same one skip straight to the layer.
    // When the modules differ both are dereferenced, so neither may be null.
    if (a.module != b.module) {
        const int ap = a.module->GetSortOrderPriority(), bp = b.module->GetSortOrderPriority();
        if (ap != bp) {
            return ap > bp;
        }
        const int ar = a.module->GetRenderOrderPriority(), br = b.module->GetRenderOrderPriority();
        if (ar != br) {
            return ar > br;
        }
    }
    if (a.sortingLayer != b.sortingLayer) {
        return a.sortingLayer > b.sortingLayer;
    }
    if (a.sortingOrder != b.sortingOrder) {
        return a.sortingOrder > b.sortingOrder;
    }
    if (a.depth != b.depth) {
        return a.depth > b.depth;
    }
    if (a.distance != b.distance) {
        // Distance is the one ranking where the smaller value wins: the nearer hit goes first.
        return a.distance < b.distance;
    }
    // Hits can still tie here, and std::sort does not keep the order of equal elements. The
    // raycaster's address, then the index, settle the tie the same way for both argument orders.
    if (a.module != b.module) {
        return a.module < b.module;
    }
    return a.index < b.index;
}

void EventSystem::RaycastAll(PointerEventData& data, std::vector<RaycastResult>& results)
{
    results.clear();
    // Raycasters run no game code, so nothing moves while they look: each rect resolves once.
    RectTransform::QueryBatch batch;
    const auto& raycasters = BaseRaycaster::All();
    // A single enabled exclusive raycaster silences all the non-exclusive ones for this raycast.
    const bool exclusive = std::any_of(raycasters.begin(), raycasters.end(),
        [](BaseRaycaster* r) { return r->IsExclusive() && r->IsActiveAndEnabled(); });
    // Index loop: a raycaster may not add or remove raycasters, but be safe if one does.
    for (size_t i = 0; i < raycasters.size(); ++i) {
        BaseRaycaster* r = raycasters[i];
        if (r->IsActiveAndEnabled() && (!exclusive || r->IsExclusive())) {
            r->Raycast(data, results);
        }
    }
    std::sort(results.begin(), results.end(), RaycastComparer);
}

void EventSystem::SetSelectedGameObject(GameObject* object)
{
    // While the two handlers below run, m_selecting makes a nested call return at once, so a
    // handler cannot start another selection change.
    if (m_selecting || m_selected.Get() == object) {
        return;
    }
    m_selecting = true;
    GameObject* previous = m_selected.Get();
    // Stored before the handlers run, so OnDeselect already sees the new object as the current
    // selection.
    m_selected = object;
    Execute<SelectHandler>(previous, [](SelectHandler& h) { h.OnDeselect(); });
    Execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
    m_selecting = false;
}

void EventSystem::Process()
{
    const Vector2 position = Input::MousePosition();
    const bool down = Input::GetMouseButtonDown();
    const bool up = Input::GetMouseButtonUp();
    const bool held = Input::GetMouseButton();
    // The first frame has no earlier position to subtract, so its delta is zero rather than a jump
    // from the origin.
    m_pointer.delta = m_hasPosition ? position - m_pointer.position : Vector2 { };
    m_pointer.position = position;
    m_hasPosition = true;
    m_pointer.Reset();

    // Must be read before ProcessPress, which clears the delta.
    const bool moved = m_pointer.IsPointerMoving();
    // Hits are only kept for the frame that made them, so nothing points at an object destroyed since.
    m_pointer.pointerCurrentRaycast.Clear();
    // Without button activity there is no raycast, and the current hit stays empty for that frame.
    if (down || up || held) {
        RaycastAll(m_pointer, m_results);
        if (!m_results.empty()) {
            m_pointer.pointerCurrentRaycast = m_results.front();
        }
    }
    GameObject* over = m_pointer.pointerCurrentRaycast.gameObject;
    // The three steps are separate ifs, so a press and a release in the same frame both run, in
    // that order, and a quick tap can still click.
    if (down) {
        ProcessPress(over);
    }
    if (held && !down && moved) {
        ProcessMove(over);
    }
    if (up) {
        ProcessRelease(m_pointer.pointerCurrentRaycast.gameObject);
    }
    // Looked up after the pointer steps, so a selection changed by this frame's press takes effect
    // at once.
    if (GameObject* selected = m_selected.Get()) {
        Execute<UpdateSelectedHandler>(selected, [](UpdateSelectedHandler& h) { h.OnUpdateSelected(); });
    }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* over)
{
    // Pressing a child of the selected object resolves to that same object and keeps the
    // selection. Pressing anything else, or empty space, clears it; this method selects nothing
    // new.
    GameObject* selectable = GetEventHandler<SelectHandler>(over);
    if (selectable != m_selected.Get()) {
        SetSelectedGameObject(nullptr);
    }
}

void EventSystem::ProcessPress(GameObject* over)
{
    PointerEventData& d = m_pointer;
    d.eligibleForClick = true;
    d.delta = { };
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    DeselectIfSelectionChanged(over);
    if (d.pointerEnter.Get() != over) {
        HandleEnterExit(over);
    }
    GameObject* pressed = ExecuteHierarchy<PointerDownHandler>(over, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that only handles clicks takes no pointer-down, but it still has to be remembered
    // as pressed for the release to click it.
    if (!pressed) {
        pressed = GetEventHandler<PointerClickHandler>(over);
    }
    const double now = Clock::UnscaledTime();
    if (pressed && pressed == d.pointerPress.Get() && now - d.clickTime < DOUBLE_CLICK_SECONDS) {
        ++d.clickCount;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    // The drag target is fixed at the press, so the drag goes on after the pointer leaves that
    // object.
    d.pointerDrag = GetEventHandler<DragHandler>(over);
}

void EventSystem::ProcessMove(GameObject* over)
{
    PointerEventData& d = m_pointer;
    if (d.pointerEnter.Get() != over) {
        HandleEnterExit(over);
    }
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) {
        return;
    }
    if (!d.dragging) {
        const float dx = d.position.x - d.pressPosition.x;
        const float dy = d.position.y - d.pressPosition.y;
        const float threshold = float(pixelDragThreshold);
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 100
        // and starts the drag, while (7, 7) gives 98 and does not.
        if (!d.useDragThreshold || dx * dx + dy * dy >= threshold * threshold) {
            Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
        }
    }
    // Not an else branch: the frame that begins a drag also sends its first OnDrag.
    if (d.dragging) {
        // A drag takes the press over: the pressed control is released and will not click.
        if (GameObject* press = d.pointerPress.Get(); press && press != drag) {
            Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            // Clearing the press here keeps ProcessRelease from sending this control a second
            // pointer-up.
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
        // The handle is read again because the handlers above may have destroyed the drag target.
        Execute<DragHandler>(d.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::ProcessRelease(GameObject* over)
{
    PointerEventData& d = m_pointer;
    GameObject* press = d.pointerPress.Get();
    Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = GetEventHandler<PointerClickHandler>(over);
    // A click needs the release to resolve to the pressed object. Pressing a button's label and
    // releasing on its icon still clicks, as both lead up to the button.
    if (press && press == clickHandler && d.eligibleForClick) {
        Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging) {
        Execute<DragHandler>(d.pointerDrag.Get(), [&](DragHandler& h) { h.OnEndDrag(d); });
    }
    // Cleared only after the up, click and end-drag handlers, which receive this same data and can
    // still read it.
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.dragging = false;
    d.pointerDrag = nullptr;
    // A finger that lifts leaves whatever it was over.
    HandleEnterExit(nullptr);
}

void EventSystem::HandleEnterExit(GameObject* newEnter)
{
    PointerEventData& d = m_pointer;
    GameObject* old = d.pointerEnter.Get();
    if (old == newEnter) {
        return;
    }
    // The deepest object both hierarchies share keeps the pointer and hears nothing.
    GameObject* common = nullptr;
    // If either side is null there is no shared object, and the whole chain of the other side is
    // notified.
    if (old && newEnter) {
        for (GameObject* o = newEnter; o; o = o->GetParent()) {
            if (IsSelfOrAncestor(o, old)) {
                common = o;
                break;
            }
        }
    }
    d.pointerEnter = newEnter;
    // Both loops go from the deepest object upwards. Moving from A/B/C to A/D sends exit to C and
    // B, then enter to D, and A hears nothing.
    for (GameObject* o = old; o && o != common; o = o->GetParent()) {
        Execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(d); });
    }
    for (GameObject* o = newEnter; o && o != common; o = o->GetParent()) {
        Execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}
