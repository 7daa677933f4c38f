#pragma once
#include <memory>

#include "platform/render/Image.h"

struct Sprite;

// The game's own icon, painted at start-up: four tilted number tiles of the home page's logo on
// a navy rounded square. The rating popup shows it.
class GameIconArt {
public:
    static constexpr int SIZE = 256;

    static Image Paint(int size = SIZE);
    // The icon as a sprite, or none when no renderer is running.
    static std::shared_ptr<Sprite> IconSprite();
};
