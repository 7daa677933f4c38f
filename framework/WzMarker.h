#pragma once
#include "platform/runtime/Component.h"

// A point placed in a scene for code to read (a screen edge, a spawn point). Its picture only helps
// while the scene is being put together, so on its first frame it switches off whatever draws its
// own object.
class WzMarker : public Component {
protected:
    void Start() override;
};
