#pragma once
#include <functional>
#include <vector>

#include "platform/runtime/Component.h"

// Watches the middle of the screen's bottom row until it turns fully red in its red channel, the
// sign that the platform's splash has gone; then raises its event once.
class SplashGoneDetector : public Component {
public:
    using SplashScreenHidden = std::function<void()>;
    std::vector<SplashScreenHidden> onSplashScreenHidden;

    int ProbeCount() const { return m_probes; }
    bool HasFired() const { return m_fired; }

protected:
    void Start() override;

private:
    Routine ReadPixelsFromScreen();
    // The probed pixel, 1 x 1 RGB, 8 bits a channel.
    unsigned char m_tex[3] { 0, 0, 0 };
    int m_probes { 0 };
    bool m_fired { false };
};
