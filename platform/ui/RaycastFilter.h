#pragma once
#include "platform/runtime/Vector.h"

class Camera;

// A component that can veto touches on the graphics below it (a clip rectangle, a shaped hit area).
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) = 0;
};
