#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class Canvas;

// Carries the promotion banner's video holder along with this object: every frame the holder takes
// this object's position (through the canvas' world camera when there is one), rotation and scale.
class WzCPVideoMarker : public Component {
public:
    Handle<Canvas> m_canvas;

protected:
    void Update() override;
};
