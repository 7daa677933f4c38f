#pragma once
#include "platform/runtime/Component.h"

class GameObject;

// Alpha, touch blocking and interactability for a whole subtree. Nested groups multiply their
// alpha and either of them can switch touches or interaction off, unless a group ignores the
// groups above it.
class CanvasGroup final : public Component {
public:
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    // When false the graphics below are not hit by touches (the touch goes to what lies behind).
    bool GetBlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }
    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool GetIgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_ignoreParentGroups = ignore; }

    // The product of every group's alpha from `object` up to the root (or an ignoring group).
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsTouches(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float m_alpha { 1 };
    bool m_blocksRaycasts { true };
    bool m_interactable { true };
    bool m_ignoreParentGroups { false };
};
