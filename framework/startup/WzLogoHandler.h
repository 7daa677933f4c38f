#pragma once
#include <string>

#include "platform/runtime/Component.h"

// A logo screen: fades the screen out and loads the next scene behind the fade.
class WzLogoHandler : public Component {
public:
    static constexpr float LOGO_SECONDS = 2.15f;

    std::string m_nextScene { "IngameScene" };

    // Waits the logo's time, then loads the next scene plainly (not on the start-up path).
    Routine LoadLevelByFade();

protected:
    void Start() override;
};

// The studio logo's sting: played once on the logo's first frame when sound is on.
class VelbrookLogo : public Component {
protected:
    void Start() override;
};
