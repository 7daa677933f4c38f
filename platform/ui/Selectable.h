#pragma once
#include <optional>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"
#include "platform/ui/EventHandlers.h"

class Graphic;

// Base of the controls: interactable (its own flag and every canvas group above it), a visual
// state shown as a colour tint on its target graphic, and selection by the event system.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    struct ColorBlock {
        Color normal { 1, 1, 1, 1 };
        Color highlighted { 0.96f, 0.96f, 0.96f, 1 };
        Color pressed { 0.78f, 0.78f, 0.78f, 1 };
        Color selected { 0.96f, 0.96f, 0.96f, 1 };
        Color disabled { 0.78f, 0.78f, 0.78f, 0.5f };
    };

    bool IsInteractable() const;
    void SetInteractable(bool interactable);
    bool GetOwnInteractable() const { return m_interactable; }
    Graphic* GetTargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& GetColors() const { return m_colors; }
    void SetColors(const ColorBlock& colors);

    State GetState() const;
    bool IsPressed() const { return m_pointerDown && m_pointerInside; }
    // Shows a state regardless of the pointer (previews and galleries); nullopt returns to normal.
    void ForceState(std::optional<State> state);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

    // Applies the state's tint now (also done every frame).
    void ApplyState();

protected:
    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;
    void LateUpdate() final;
    virtual void OnSelectableAwake() { }
    virtual void OnSelectableEnable() { }
    virtual void OnSelectableDisable() { }

private:
    Handle<Graphic> m_targetGraphic;
    ColorBlock m_colors { };
    std::optional<State> m_forced;
    bool m_interactable { true };
    bool m_pointerDown { false };
    bool m_pointerInside { false };
    bool m_selected { false };
};
