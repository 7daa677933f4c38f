/*
 * Places an overlay tile for one moment a of its flight, from 0 to 1, keeping nothing between
 * calls.
 */
#include "core/TileFlight.h"

#include <cmath>

#include "core/BoardSpace.h"
#include "core/UITargetNumber.h"
#include "platform/runtime/GameObject.h"

void TileFlight::Place(GameObject& holder, const UITargetNumber* target, float a)
{
    Transform& t = holder.GetTransform();
    // Taken from the parent, because the holder itself moves with each call. Without a marker the
    // tile goes straight up and back.
    const Vector3 from = t.GetParent() ? t.GetParent()->GetPosition() : Vector3 {};
    const GameObject* marker = target ? target->GetCenterMarker() : nullptr;
    const Vector3 to = marker ? marker->GetTransform().GetPosition() : from;
    Vector3 p = from + (to - from) * a;
    p.y += BoardSpace::Units(ARC_HEIGHT_UNITS) * std::sin(a * Mathf::PI);
    t.SetPosition(p);
    const float s = 1 - a;
    t.localScale = { s, s, 1 };
}
