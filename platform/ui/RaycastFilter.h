#pragma once
#include "platform/runtime/Vector.h"

class Camera;

// A component that can veto touches on the graphics below it (a clip rectangle, a shaped hit area).
// An implementer registers itself for its object (ObjectIndex<RaycastFilter>::Add in its Awake,
// Remove in its OnDestroy) so hit tests find it without searching components.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) = 0;
    // Whether the filter applies now (its component enabled and alive).
    virtual bool IsFilterActive() const = 0;
};
