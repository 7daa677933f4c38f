#pragma once
#include "platform/runtime/Vector.h"

class BaseRaycaster;
class GameObject;

// One hit of a raycaster for a pointer event. Valid during the event that produced it.
struct RaycastResult {
    GameObject* gameObject { nullptr };
    BaseRaycaster* module { nullptr };
    float distance { 0 };
    // Position among the hits of its raycaster.
    int index { 0 };
    // The hit graphic's depth (later drawn = higher).
    int depth { 0 };
    int sortingLayer { 0 };
    int sortingOrder { 0 };
    Vector3 worldPosition { };
    Vector3 worldNormal { };
    Vector2 screenPosition { };

    bool IsValid() const { return gameObject != nullptr && module != nullptr; }
    void Clear() { *this = RaycastResult { }; }
};
