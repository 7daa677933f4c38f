#pragma once
#include "platform/runtime/Component.h"

// A spinner: turns about its z axis, clockwise, at rotateSpeed degrees per second.
class QoUISpin : public Component {
public:
    float rotateSpeed { 300 };

protected:
    void Update() override;
};
