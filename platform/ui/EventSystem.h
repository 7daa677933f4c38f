#pragma once
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Handle.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

// Turns the runtime's pointer (Input) into UI events once per frame: asks every enabled raycaster
// for hits, sends enter/exit, press, release, click (a press and a release on the same object) and
// drag to the handlers of the hit object's hierarchy, and keeps the currently selected object.
// Steady-state events allocate nothing: the pointer data and the hit list are reused.
class EventSystem final : public Component {
public:
    static constexpr double DOUBLE_CLICK_SECONDS = 0.3;

    static EventSystem* Current();

    int pixelDragThreshold { 10 };

    GameObject* GetCurrentSelectedGameObject() const { return m_selected.Get(); }
    void SetSelectedGameObject(GameObject* object);
    // True when the pointer's last raycast hit something.
    bool IsPointerOverGameObject() const { return m_pointer.pointerCurrentRaycast.gameObject != nullptr; }
    const PointerEventData& GetPointerEventData() const { return m_pointer; }

    // Every enabled raycaster's hits for `data.position`, best first.
    void RaycastAll(PointerEventData& data, std::vector<RaycastResult>& results);
    // Strict ordering of hits: true when `a` goes before `b`.
    static bool RaycastComparer(const RaycastResult& a, const RaycastResult& b);

    // One frame of pointer processing; the UI runtime calls it after the input has been fed.
    void Process();

    // The nearest object from `object` up through its parents with an enabled handler of type T.
    template<typename T>
    static GameObject* GetEventHandler(GameObject* object);
    // Calls `f` on every enabled T on `target`; answers whether there was one.
    template<typename T, typename F>
    static bool Execute(GameObject* target, F&& f);
    // Execute on the nearest handler up the hierarchy; answers the object that handled it.
    template<typename T, typename F>
    static GameObject* ExecuteHierarchy(GameObject* object, F&& f);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ProcessPress(GameObject* over);
    void ProcessMove(GameObject* over);
    void ProcessRelease(GameObject* over);
    void HandleEnterExit(GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* over);

    PointerEventData m_pointer;
    std::vector<RaycastResult> m_results;
    Handle<GameObject> m_selected;
    bool m_selecting { false };
    bool m_hasPosition { false };
};

template<typename T>
GameObject* EventSystem::GetEventHandler(GameObject* object)
{
    for (GameObject* o = object; o; o = o->GetParent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<T*>(c.get())) {
                return o;
            }
        }
    }
    return nullptr;
}

template<typename T, typename F>
bool EventSystem::Execute(GameObject* target, F&& f)
{
    if (!target || target->IsDestroyed()) {
        return false;
    }
    Handle<GameObject> guard(target);
    bool handled = false;
    // Index loop: a handler may add components (or destroy the target) while we walk.
    for (size_t i = 0; guard && i < target->Components().size(); ++i) {
        Component* c = target->Components()[i].get();
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) {
            continue;
        }
        if (T* handler = dynamic_cast<T*>(c)) {
            f(*handler);
            handled = true;
        }
    }
    return handled;
}

template<typename T, typename F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* object, F&& f)
{
    GameObject* handler = GetEventHandler<T>(object);
    if (handler) {
        Execute<T>(handler, f);
    }
    return handler;
}
