#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class RichText;

// A frame-rate label for development builds. It switches its object off at creation and runs only
// once something switches it on. The frame time is smoothed (a tenth of each new frame's time goes
// in) and the label shows the whole frames per second, rounded up.
class WzFPS : public Component {
public:
    static constexpr float SMOOTHING = 0.1f;
    // Frames per second this close above a whole number count as that number.
    static constexpr float ROUNDING_SLACK = 0.01f;

    // What the label shows; 0 before the first frame.
    int GetShownFps() const { return m_shown; }

    Handle<RichText> fpsText;
    // The smoothed frame time in seconds.
    float deltaTime { 0 };

protected:
    void Awake() override;
    void Update() override;

private:
    int m_shown { 0 };
};
