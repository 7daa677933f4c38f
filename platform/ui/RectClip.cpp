/*
 * Takes the world corners of the object's rectangle through the canvas to screen space and uses
 * their bounding box to accept or refuse touches, registering as a filter from Awake to OnDestroy.
 */
#include "platform/ui/RectClip.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ObjectIndex.h"
#include "platform/ui/RectTransform.h"

Rect RectClip::GetScreenRect()
{
    auto* rect = GetComponent<RectTransform>();
    if (!rect) {
        return { };
    }
    Vector2 c[4];
    rect->GetWorldCorners(c);
    Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    const Affine2D toScreen = canvas ? canvas->WorldToScreenMatrix() : Affine2D::Identity();
    // The inverted start values let the first corner set all four bounds. A 100 by 100 square
    // turned 45 degrees gives a box about 141 wide.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 p : c) {
        p = toScreen.Apply(p);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

bool RectClip::IsRaycastLocationValid(Vector2 screenPoint, Camera*) { return GetScreenRect().Contains(screenPoint); }

void RectClip::Awake() { ObjectIndex<RaycastFilter>::Add(GetGameObject(), this); }

void RectClip::OnDestroy() { ObjectIndex<RaycastFilter>::Remove(GetGameObject(), this); }
