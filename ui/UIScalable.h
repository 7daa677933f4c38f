#pragma once
#include "platform/runtime/Component.h"

// Makes its image's sprite nine-sliced with the given border (texture pixels: left, bottom,
// right, top), once, when it first starts: centred pivot, 100 pixels per unit, extrusion 1, full-rectangle mesh.
class UIScalable : public Component {
public:
    static constexpr float PIXELS_PER_UNIT = 100;
    static constexpr unsigned EXTRUDE = 1;

    float m_border[4] { 0, 0, 0, 0 };
    bool m_started { false };

protected:
    void Start() override;
};
