#pragma once
#include "platform/runtime/Component.h"

// The home scene's controller: once the pre-game pages are done it opens the home menu.
class HomeManager : public Component {
public:
    static constexpr const char* HOME_SCENE = "HomeScene";

    // Loads the home scene and hides every page.
    static void Load();

protected:
    void Start() override;

private:
    Routine ShowHome();
};
