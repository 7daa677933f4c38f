#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"

class RectTransform;

// A shine sweeping across its parent: the element's anchored x eases from m_range.x to m_range.y
// and starts again after a pause of a tenth of the sweep.
class UILightEffect : public Component {
public:
    Vector2 m_range { -300, 300 };
    float m_speed { 1 };
    Handle<RectTransform> m_rectTM;
    Vector2 m_orgAnchor { };
    float m_timer { 0 };

protected:
    void Awake() override;
    void Update() override;
};
