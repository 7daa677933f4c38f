/*
 * Polls the screen size and calls the virtual OnResize when its whole-number part changes; an
 * override that skips the base gets called again on every pass.
 */
#include "framework/OnScreenResize.h"

#include "platform/runtime/Application.h"

void OnScreenResize::OnResize()
{
    const Vector2 size = Application::ScreenSize();
    m_lastWidth = static_cast<int>(size.x);
    m_lastHeight = static_cast<int>(size.y);
}

void OnScreenResize::LateUpdate()
{
    const Vector2 size = Application::ScreenSize();
    if (static_cast<int>(size.x) != m_lastWidth || static_cast<int>(size.y) != m_lastHeight) {
        OnResize();
    }
}
