#pragma once
#include "platform/runtime/Application.h"

// The board's "world units": the in-game camera shows 38.4 of them from the bottom of the screen to
// the top (50 reference canvas units each), whatever the window size.
class BoardSpace {
public:
    static constexpr float SCREEN_HEIGHT_IN_UNITS = 38.4f;
    static float PixelsPerUnit() { return Application::ScreenSize().y / SCREEN_HEIGHT_IN_UNITS; }
    static float Units(float units) { return units * PixelsPerUnit(); }
};
