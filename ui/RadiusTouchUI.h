#pragma once
#include "platform/runtime/Component.h"

class Canvas;
class Graphic;
class Transform;

// Per-graphic touch settings for the radius raycaster: a touch radius per side (the graphic takes
// touches that far outside its drawn rect), optional inner border offsets, and a priority.
class RadiusTouchUI : public Component {
public:
    enum class Priority { Low = 0, Normal = 1, High = 2 };

    bool m_overloadGlobalTouchRadius { true };
    float m_touchRadiusLeft { 35 };
    float m_touchRadiusTop { 35 };
    float m_touchRadiusRight { 35 };
    float m_touchRadiusBottom { 35 };
    bool m_useInnerBorderOffset { false };
    float m_innerBorderOffsetLeft { 0 };
    float m_innerBorderOffsetTop { 0 };
    float m_innerBorderOffsetRight { 0 };
    float m_innerBorderOffsetBottom { 0 };
    Priority m_priority { Priority::Normal };

    // The nearest canvas on a parent of `transform` (the transform itself excluded), or none.
    static Canvas* FindCanvas(Transform* transform);
    // The settings on a graphic's object, or none; cached on the graphic after the first lookup.
    static RadiusTouchUI* Of(Graphic& graphic);

protected:
    void Awake() override;
    void OnDestroy() override;
};
