#pragma once
#include "platform/runtime/Component.h"

// A flip-in about the horizontal axis every time the object is enabled (0.4 s at speed 1).
class WzRotateOnEnable : public Component {
public:
    float m_delayTimer { 0 };
    float m_timer { 0 };
    float m_speedFactor { 1 };

protected:
    void OnEnable() override;
    void Update() override;
};
