#pragma once
#include "platform/runtime/Vector.h"

class GameObject;
class UITargetNumber;

// The arc the overlays fly a tile along into the target display: from the holder's parent towards
// the display's centre marker, 7.5 world units up at the halfway point, shrinking to nothing.
class TileFlight {
public:
    static constexpr float ARC_HEIGHT_UNITS = 7.5f;
    static void Place(GameObject& holder, const UITargetNumber* target, float a);
};
