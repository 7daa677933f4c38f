#pragma once
#include "platform/runtime/Component.h"

// Places the six-item variant's top bar at the top centre of the screen and its return button at
// the left edge, whatever the screen's size.
class QoUICenterCanvas : public Component {
public:
    static constexpr float TOP_MARGIN = 80;
    static constexpr float RETURN_X = 60;

protected:
    void Start() override;
};
