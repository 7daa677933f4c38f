#pragma once
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Handle.h"
#include "platform/ui/EventSystem.h"

// Questions about the UI object the player last pressed (the event system's selection), for code
// that must tell a tap on a control from a tap on the game behind it.
class WzEventSysHandler : public Component {
public:
    static WzEventSysHandler* I() { return s_instance.Get(); }

    // Whether a selected object exists and is `obj`.
    bool IsClickedOn(const GameObject* obj) const;
    // Whether the selected object carries an enabled T (a button, an input field...).
    template<typename T>
    bool IsClickedOnObjectType() const;
    bool IsClickedOnObjectName(std::string_view name) const;
    // The selected object, or none.
    GameObject* GetClickedObj() const;
    bool IsDoNotClickedAnyObject() const { return GetClickedObj() == nullptr; }
    // Clears the selection.
    void ResetMe();

    // The event system asked: the one taken at creation while it lives, otherwise the current one.
    EventSystem* GetEventSystem() const;

    Handle<EventSystem> m_eventSys;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Handle<WzEventSysHandler> s_instance;
};

template<typename T>
bool WzEventSysHandler::IsClickedOnObjectType() const
{
    const GameObject* selected = GetClickedObj();
    if (!selected) {
        return false;
    }
    for (const auto& component : selected->Components()) {
        if (!component->IsDestroyed() && component->IsEnabled() && dynamic_cast<const T*>(component.get())) {
            return true;
        }
    }
    return false;
}
