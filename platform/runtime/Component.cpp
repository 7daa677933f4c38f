/*
 * Guards a component's lifecycle hooks with flags, so that repeated runtime calls don't repeat
 * Awake or unbalance OnEnable and OnDisable. SetEnabled drives the same entry points as the
 * runtime, and routines are handed to the scheduler with this component as their owner.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }

const std::string& Component::GetName() const { return m_gameObject->GetName(); }

bool Component::IsActiveAndEnabled() const { return m_enabled && !IsDestroyed() && m_gameObject && m_gameObject->IsActiveInHierarchy(); }

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled || IsDestroyed()) {
        return;
    }
    // Stored even while the object is inactive; in that case no hook runs here.
    m_enabled = enabled;
    if (!m_gameObject || !m_gameObject->IsActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        // A component first enabled now may not have woken yet, and Awake has to precede OnEnable.
        if (!m_awake) {
            RunAwake();
        }
        RunEnable();
    } else {
        RunDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!m_gameObject || !m_gameObject->IsActiveInHierarchy() || IsDestroyed()) {
        Log::Warning("routine not started: " + (m_gameObject ? m_gameObject->GetName() : std::string("?")) + " is inactive");
        return {};
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(handle); }

void Component::StopAllRoutines() { RoutineScheduler::StopAll(this); }

void Component::RunAwake()
{
    if (m_awake) {
        return;
    }
    // Set before the hook, so a call back into RunAwake from Awake does nothing.
    m_awake = true;
    Awake();
}

void Component::RunEnable()
{
    if (m_enabledCalled || IsDestroyed()) {
        return;
    }
    m_enabledCalled = true;
    OnEnable();
}

void Component::RunDisable()
{
    if (!m_enabledCalled) {
        return;
    }
    m_enabledCalled = false;
    OnDisable();
}

void Component::RunStart()
{
    // Has no guard of its own: the caller must check IsStarted to keep Start to one run.
    m_started = true;
    Start();
}

void Component::RunDestroy()
{
    if (IsDestroyed()) {
        return;
    }
    if (m_awake) {
        OnDestroy();
    }
    // Follows OnDestroy, so routines started in that hook are stopped too.
    StopAllRoutines();
    MarkDestroyed();
}
