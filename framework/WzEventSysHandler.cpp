/*
 * Answers questions about the event system's currently selected object, all of them through
 * GetEventSystem and GetClickedObj. Without an event system or a selection, the checks return
 * false.
 */
#include "framework/WzEventSysHandler.h"

#include "platform/runtime/SceneManager.h"

void WzEventSysHandler::Awake()
{
    s_instance = this;
    m_eventSys = GetComponent<EventSystem>();
    // An event system on this component's own object takes precedence over one found in the
    // scenes.
    if (!m_eventSys) {
        m_eventSys = SceneManager::FindObjectOfType<EventSystem>();
    }
}

void WzEventSysHandler::OnDestroy()
{
    // When a newer handler has already replaced this one, its registration must survive this one's
    // destruction.
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

EventSystem* WzEventSysHandler::GetEventSystem() const
{
    // The scene's event system may have been replaced (a scene load) since this one woke.
    return m_eventSys ? m_eventSys.Get() : EventSystem::Current();
}

GameObject* WzEventSysHandler::GetClickedObj() const
{
    const EventSystem* es = GetEventSystem();
    return es ? es->GetCurrentSelectedGameObject() : nullptr;
}

bool WzEventSysHandler::IsClickedOn(const GameObject* obj) const
{
    const GameObject* selected = GetClickedObj();
    // Testing selected first makes a null obj answer false even when nothing is selected.
    return selected && selected == obj;
}

bool WzEventSysHandler::IsClickedOnObjectName(std::string_view name) const
{
    const GameObject* selected = GetClickedObj();
    return selected && selected->GetName() == name;
}

void WzEventSysHandler::ResetMe()
{
    if (EventSystem* es = GetEventSystem()) {
        es->SetSelectedGameObject(nullptr);
    }
}
