#pragma once
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/runtime/Vector.h"

// How one number is drawn: its picture, and the colour its label needs to stay readable on it.
struct TileStyle {
    std::shared_ptr<Sprite> Icon;
    Color TextColor { Color::White() };
};
