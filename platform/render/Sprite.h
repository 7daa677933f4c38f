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
    // How the sprite was cut, as an image importer records it; drawing uses the region and border.
    Vector2 pivot { 0.5f, 0.5f };
    float pixelsPerUnit { 100 };
    unsigned extrude { 1 };
    bool fullRectMesh { true };

    bool IsValid() const { return texture && texture->IsValid(); }
    // The region's size in texture pixels.
    float PixelWidth() const { return texture ? (uv.u1 - uv.u0) * float(texture->GetWidth()) : 0.f; }
    float PixelHeight() const { return texture ? (uv.v1 - uv.v0) * float(texture->GetHeight()) : 0.f; }
};
