#pragma once
#include <memory>
#include <string>

#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"

// A named region of a texture, optionally with nine-slice borders (texture pixels).
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    UvRect uv { };
    SliceBorder border { };

    bool IsValid() const { return texture && texture->IsValid(); }
    // The region's size in texture pixels.
    float PixelWidth() const { return texture ? (uv.u1 - uv.u0) * float(texture->GetWidth()) : 0.f; }
    float PixelHeight() const { return texture ? (uv.v1 - uv.v0) * float(texture->GetHeight()) : 0.f; }
};
