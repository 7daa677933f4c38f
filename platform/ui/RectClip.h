#pragma once
#include "platform/runtime/Component.h"
#include "platform/ui/RaycastFilter.h"

// Clips the drawing of its subtree to its rect (its screen-aligned bounds) and lets no touch
// through outside it: scroll views, input fields.
class RectClip final : public Component, public RaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;
    bool IsFilterActive() const override { return IsEnabled() && !IsDestroyed(); }
    // The clip in output pixels.
    Rect GetScreenRect();

protected:
    void Awake() override;
    void OnDestroy() override;
};
