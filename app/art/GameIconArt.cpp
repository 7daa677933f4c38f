#include "app/art/GameIconArt.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace {

// Coverage of a rounded square of side `w` centred at the origin, corner radius r, at point (x, y).
float RoundedCoverage(float x, float y, float w, float r)
{
    const float half = w / 2 - r;
    const float dx = std::max(std::fabs(x) - half, 0.f);
    const float dy = std::max(std::fabs(y) - half, 0.f);
    return std::clamp(r - std::hypot(dx, dy) + 0.5f, 0.f, 1.f);
}

Color Over(Color below, Color above, float coverage)
{
    const float a = above.a * coverage;
    return { below.r + (above.r - below.r) * a, below.g + (above.g - below.g) * a, below.b + (above.b - below.b) * a,
        std::max(below.a, a) };
}

// The logo's tiles: 2, 4, 8 and 16 in the home page's colours, each turned a little.
struct IconTile {
    float x;
    float y;
    float degrees;
    Color color;
};
constexpr IconTile TILES[] = {
    { -0.2f, 0.2f, -6, Color::FromRgb(0x3B82F6) },
    { 0.2f, 0.22f, 5, Color::FromRgb(0x10B981) },
    { -0.21f, -0.2f, 4, Color::FromRgb(0xF59E0B) },
    { 0.2f, -0.19f, -5, Color::FromRgb(0xEF4444) },
};

} // namespace

Image GameIconArt::Paint(int size)
{
    Image image(size, size);
    const float s = static_cast<float>(size);
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            // Centred, y up, in units of the icon's side.
            const float px = (static_cast<float>(x) + 0.5f) / s - 0.5f;
            const float py = 0.5f - (static_cast<float>(row) + 0.5f) / s;
            const float back = RoundedCoverage(px * s, py * s, s, s * 0.22f);
            const float inner = RoundedCoverage(px * s, py * s, s * 0.94f, s * 0.2f);
            // A light rim keeps the icon apart from the navy panels it sits on.
            const Color rim = Color::FromRgb(0x6F78C8);
            const Color navy = Color::Lerp(Color::FromRgb(0x151833), Color::FromRgb(0x2B2F5E), py + 0.5f);
            const Color face = Color::Lerp(rim, navy, inner);
            Color c { face.r, face.g, face.b, back };
            for (const IconTile& tile : TILES) {
                const float a = tile.degrees * 3.14159265f / 180.f;
                const float dx = px - tile.x;
                const float dy = py - tile.y;
                const float lx = (dx * std::cos(a) + dy * std::sin(a)) * s;
                const float ly = (-dx * std::sin(a) + dy * std::cos(a)) * s;
                const float shadow = RoundedCoverage(lx, ly + s * 0.02f, s * 0.36f, s * 0.07f) * 0.35f;
                c = Over(c, Color { 0, 0, 0, 1 }, shadow * back);
                const float cover = RoundedCoverage(lx, ly, s * 0.34f, s * 0.07f) * back;
                // A lighter top half gives each tile some body.
                const Color face = ly > 0 ? Color::Lerp(tile.color, Color::White(), 0.12f) : tile.color;
                c = Over(c, face, cover);
            }
            image.SetPixel(x, row, Rgba8::FromColor(c));
        }
    }
    return image;
}

std::shared_ptr<Sprite> GameIconArt::IconSprite()
{
    Renderer* renderer = Renderer::I();
    if (!renderer || !renderer->IsInitialised()) {
        return nullptr;
    }
    static std::shared_ptr<Sprite> sprite;
    if (!sprite || !sprite->IsValid()) {
        sprite = std::make_shared<Sprite>();
        sprite->name = "game-icon";
        sprite->texture = renderer->CreateTexture(Paint());
    }
    return sprite->texture ? sprite : nullptr;
}
