#include "framework/startup/SplashGoneDetector.h"

#include "platform/render/Renderer.h"
#include "platform/runtime/Application.h"

void SplashGoneDetector::Start() { StartRoutine(ReadPixelsFromScreen()); }

Routine SplashGoneDetector::ReadPixelsFromScreen()
{
    for (;;) {
        co_await WaitEndOfFrame {};
        ++m_probes;
        const int x = static_cast<int>(Application::ScreenSize().x) / 2;
        if (Renderer* renderer = Renderer::I()) {
            // Bottom row of the screen: y = 0 counts from the bottom, as the renderer's reads do.
            if (auto pixel = renderer->ReadPixel(x, 0)) {
                m_tex[0] = pixel->r;
                m_tex[1] = pixel->g;
                m_tex[2] = pixel->b;
            }
        }
        if (m_tex[0] == 255) {
            m_fired = true;
            for (const SplashScreenHidden& handler : onSplashScreenHidden) {
                handler();
            }
            co_return;
        }
        // One probe per frame, for as long as it takes.
    }
}
