#pragma once
#include "platform/runtime/Vector.h"

class Renderer;

// Something drawn over every canvas once per frame, immediate-mode (a full-screen fade).
// Overlays with a lower depth are drawn later, on top.
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual int GetOverlayDepth() const { return 0; }
    // Runs every frame, also without a renderer (headless logic keeps its timing).
    virtual void DrawOverlay(Renderer* renderer, Vector2 screenSize) = 0;
};
