#pragma once
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

// How the popups find the parts of their template (children named by the builders) and show or
// hide them.
namespace PageParts {

inline GameObject* FindObject(const UIPage& page, std::string_view name)
{
    Transform* t = page.GetTransform().Find(name);
    return t ? &t->GetGameObject() : nullptr;
}

// The component on the named child.
template<typename T>
T* FindOn(const UIPage& page, std::string_view name)
{
    GameObject* o = FindObject(page, name);
    return o ? o->GetComponent<T>() : nullptr;
}

// The component on the named child or anywhere below it, inactive objects included.
template<typename T>
T* FindBelow(const UIPage& page, std::string_view name)
{
    GameObject* o = FindObject(page, name);
    return o ? o->GetComponentInChildren<T>(true) : nullptr;
}

inline GameObject& ObjectOf(GameObject& object) { return object; }
inline GameObject& ObjectOf(Component& component) { return component.GetGameObject(); }

// Activates or deactivates the object (or the component's object), when it still exists.
template<typename T>
void SetShown(const Handle<T>& part, bool shown)
{
    if (T* p = part.Get()) {
        ObjectOf(*p).SetActive(shown);
    }
}

} // namespace PageParts
