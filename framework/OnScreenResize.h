#pragma once
#include "platform/runtime/Component.h"

// Calls OnResize() on the UI pass whenever the screen size differs from the last one seen.
class OnScreenResize : public Component {
public:
    // The next pass calls OnResize() whatever the size.
    void ResetMe()
    {
        m_lastWidth = -1;
        m_lastHeight = -1;
    }
    int GetLastWidth() const { return m_lastWidth; }
    int GetLastHeight() const { return m_lastHeight; }

protected:
    // Derived classes call the base to record the size.
    virtual void OnResize();
    // The UI is laid out after the late per-frame step of every frame, so the check runs there.
    void LateUpdate() override;

private:
    int m_lastWidth { -1 };
    int m_lastHeight { -1 };
};
