#pragma once
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"
#include "platform/ui/RaycastResult.h"

// The state of the primary pointer as the event system tracks it across frames. Positions are
// screen pixels, origin lower-left, y up.
struct PointerEventData {
    Vector2 position { };
    Vector2 delta { };
    Vector2 pressPosition { };
    RaycastResult pointerCurrentRaycast { };
    RaycastResult pointerPressRaycast { };
    // The object the pointer is over (its first hit), the one that took the press, the raw object
    // pressed, and the one being dragged.
    Handle<GameObject> pointerEnter;
    Handle<GameObject> pointerPress;
    Handle<GameObject> rawPointerPress;
    Handle<GameObject> pointerDrag;
    bool eligibleForClick { false };
    bool dragging { false };
    bool useDragThreshold { true };
    int clickCount { 0 };
    double clickTime { -1 };
    // Set by a handler that consumed the event.
    bool used { false };

    void Use() { used = true; }
    void Reset() { used = false; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};
