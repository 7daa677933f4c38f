#pragma once
#include "platform/runtime/Component.h"

// Makes its image's sprite nine-sliced with the given border (texture pixels: left, bottom,
// right, top), once, when it first starts.
class UIScalable : public Component {
public:
    float m_border[4] { 0, 0, 0, 0 };
    bool m_started { false };

protected:
    void Start() override;
};
