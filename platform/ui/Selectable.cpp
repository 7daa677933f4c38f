/*
 * Turns pointer and enable events into a few flags, derives one visual state from them and shows
 * it as a tint on the target graphic. Pointer handlers change a flag and call ApplyState, which
 * asks GetState for the result. LateUpdate applies it again, so a canvas group changed higher up
 * shows here without telling the control.
 */
#include "platform/ui/Selectable.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Selectable::SetInteractable(bool interactable)
{
    m_interactable = interactable;
    if (!interactable) {
        // Drops a press in progress, so enabling the control again does not bring back the pressed
        // look.
        m_pointerDown = false;
        if (EventSystem* es = EventSystem::Current(); es && es->GetCurrentSelectedGameObject() == &GetGameObject()) {
            es->SetSelectedGameObject(nullptr);
        }
    }
    ApplyState();
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    // The graphic being released goes back to white, or it would keep the tint of the last state.
    if (Graphic* old = m_targetGraphic.Get(); old && old != graphic) {
        old->SetTint(Color::White());
    }
    m_targetGraphic = graphic;
    ApplyState();
}

void Selectable::SetColors(const ColorBlock& colors)
{
    m_colors = colors;
    ApplyState();
}

Selectable::State Selectable::GetState() const
{
    // Order is priority: a forced state beats everything, and disabled beats a held pointer.
    if (m_forced) {
        return *m_forced;
    }
    if (!IsInteractable()) {
        return State::Disabled;
    }
    if (IsPressed()) {
        return State::Pressed;
    }
    return State::Normal;
}

void Selectable::ForceState(std::optional<State> state)
{
    m_forced = state;
    ApplyState();
}

void Selectable::ApplyState()
{
    Graphic* target = m_targetGraphic.Get();
    if (!target) {
        return;
    }
    switch (GetState()) {
    case State::Normal: target->SetTint(m_colors.normal); break;
    case State::Highlighted: target->SetTint(m_colors.highlighted); break;
    case State::Pressed: target->SetTint(m_colors.pressed); break;
    case State::Selected: target->SetTint(m_colors.selected); break;
    case State::Disabled: target->SetTint(m_colors.disabled); break;
    }
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (!IsInteractable()) {
        return;
    }
    m_pointerDown = true;
    // IsPressed needs both flags, so a press counts even when no enter event came before it.
    m_pointerInside = true;
    if (EventSystem* es = EventSystem::Current()) {
        es->SetSelectedGameObject(&GetGameObject());
    }
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&)
{
    m_pointerDown = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    m_pointerInside = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&)
{
    // The down flag stays, so sliding back in before release shows pressed again.
    m_pointerInside = false;
    ApplyState();
}

void Selectable::OnSelect() { m_selected = true; }

void Selectable::OnDeselect() { m_selected = false; }

void Selectable::Awake()
{
    // A graphic assigned before Awake is kept.
    if (!m_targetGraphic) {
        m_targetGraphic = GetComponent<Graphic>();
    }
    OnSelectableAwake();
}

void Selectable::OnEnable()
{
    ApplyState();
    OnSelectableEnable();
}

void Selectable::OnDisable()
{
    m_pointerDown = false;
    m_pointerInside = false;
    ApplyState();
    OnSelectableDisable();
}

void Selectable::LateUpdate() { ApplyState(); }
