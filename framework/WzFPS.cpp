#include "framework/WzFPS.h"

#include <cmath>
#include <string>

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RichText.h"

void WzFPS::Awake() { GetGameObject().SetActive(false); }

void WzFPS::Update()
{
    // Real frame time: with the game paused (time scale 0) the frames still come.
    deltaTime += (Clock::UnscaledDeltaTime() - deltaTime) * SMOOTHING;
    if (deltaTime <= 0) {
        return;
    }
    // Rounded up, but not by a rounding error: the smoothed time creeps up on a steady frame time
    // from below and settles a few units in the last place short of it, and a plain ceiling would
    // show a steady 60 as 61.
    const int fps = static_cast<int>(std::ceil(1.f / deltaTime - ROUNDING_SLACK));
    if (fps == m_shown) {
        return; // the label is laid out again only when its number changes
    }
    m_shown = fps;
    if (fpsText) {
        fpsText->SetText(std::to_string(fps));
    }
}
