#pragma once
#include <cstdint>

#include "platform/runtime/Vector.h"

// Small value types shared by the drawing calls. Positions are in "world" pixels: origin at the
// lower-left of the output, y growing upwards; Rect x, y is the rectangle's lower-left corner.

// One colour per corner of a rectangle, for gradients; Solid() for the common case.
struct QuadColors {
    Color bottomLeft { Color::White() };
    Color bottomRight { Color::White() };
    Color topRight { Color::White() };
    Color topLeft { Color::White() };

    static constexpr QuadColors Solid(Color c) { return { c, c, c, c }; }
    static constexpr QuadColors Vertical(Color bottom, Color top) { return { bottom, bottom, top, top }; }
    static constexpr QuadColors Horizontal(Color left, Color right) { return { left, right, right, left }; }
    // Bilinear blend at (u, v) in [0, 1]², u to the right, v upwards.
    Color At(float u, float v) const
    {
        return Color::Lerp(Color::Lerp(bottomLeft, bottomRight, u), Color::Lerp(topLeft, topRight, u), v);
    }
};

// A soft drop shadow behind a rounded rectangle.
struct Shadow {
    Vector2 offset { 0, -6 };   // world pixels (y up: negative drops it below the shape)
    float blur { 12 };          // width of the soft edge, in local units
    float spread { 0 };         // grows (or shrinks) the shadow's shape before blurring
    Color color { 0, 0, 0, 0.35f };
};

struct RoundedRectStyle {
    float radius { 0 };         // corner radius in local units, clamped to half the shorter side
    float borderWidth { 0 };    // 0 = no border; drawn inside the rectangle's edge
    Color borderColor { Color::Black() };
    bool hasShadow { false };
    Shadow shadow { };
    bool antialias { true };    // a one-pixel alpha fringe along the outer edges
};

// A sub-rectangle of a texture in normalised coordinates; (u0, v0) is its top-left corner, v grows
// downwards through the image rows as stored, (u1, v1) the bottom-right corner.
struct UvRect {
    float u0 { 0 };
    float v0 { 0 };
    float u1 { 1 };
    float v1 { 1 };

    constexpr bool operator==(const UvRect&) const = default;
    // The pixel rectangle (x, y from the image's top-left) of a texture of the given size.
    static constexpr UvRect FromPixels(int x, int y, int w, int h, int textureWidth, int textureHeight)
    {
        return { float(x) / float(textureWidth), float(y) / float(textureHeight),
                 float(x + w) / float(textureWidth), float(y + h) / float(textureHeight) };
    }
};

// Nine-slice borders in texture pixels: these margins keep their size while the middle stretches.
struct SliceBorder {
    float left { 0 };
    float bottom { 0 };
    float right { 0 };
    float top { 0 };

    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A vertex of a raw mesh (Renderer::DrawMesh); uv as in UvRect.
struct Vertex2D {
    Vector2 position { };
    Color color { Color::White() };
    Vector2 uv { };
};

enum class LineCap { Butt, Square, Round };

// An 8-bit RGBA pixel.
struct Rgba8 {
    uint8_t r { 0 };
    uint8_t g { 0 };
    uint8_t b { 0 };
    uint8_t a { 0 };

    constexpr bool operator==(const Rgba8&) const = default;
    static Rgba8 FromColor(Color c)
    {
        auto q = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); };
        return { q(c.r), q(c.g), q(c.b), q(c.a) };
    }
    constexpr Color ToColor() const { return { r / 255.f, g / 255.f, b / 255.f, a / 255.f }; }
};
