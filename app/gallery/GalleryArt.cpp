/*
 * Paints three pictures on the CPU, pixel by pixel, and uploads each as a texture. Every method
 * takes the running renderer first and returns null when there is none or it is not initialised,
 * so no pixels are computed in vain. Nothing is kept between calls: each call paints again and
 * creates another texture, which the caller then holds. The panel and the disc come wrapped in a
 * Sprite, and a failed upload turns the whole result into null.
 */
#include "app/gallery/GalleryArt.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace {

// Coverage of a rounded rectangle (w x h, corner radius r) at a pixel centre, antialiased by one pixel.
float RoundedCoverage(float x, float y, float w, float h, float r)
{
    // Clamping to the box of corner centres lets one distance serve edges and corners alike. At w
    // = 64, r = 22, a point at x = 0.5 and mid-height clamps to cx = 22, so d = 21.5 and the
    // coverage is 1. Both w and h must be at least 2r, or the clamp bounds cross.
    const float cx = std::clamp(x, r, w - r);
    const float cy = std::clamp(y, r, h - r);
    const float d = std::hypot(x - cx, y - cy);
    return std::clamp(r - d + 0.5f, 0.f, 1.f);
}

} // namespace

std::shared_ptr<Sprite> GalleryArt::SlicedPanel()
{
    Renderer* renderer = Renderer::I();
    if (!renderer || !renderer->IsInitialised()) {
        return nullptr;
    }
    constexpr int SIZE = 64;
    constexpr float RADIUS = 22;
    constexpr float RIM = 5;
    Image image(SIZE, SIZE);
    for (int row = 0; row < SIZE; ++row) {
        for (int x = 0; x < SIZE; ++x) {
            const float px = float(x) + 0.5f, py = float(row) + 0.5f;
            const float outer = RoundedCoverage(px, py, SIZE, SIZE, RADIUS);
            // The radius shrinks by the rim's width too (22 - 5 = 17), which keeps the rim equally
            // wide around the corners.
            const float inner = RoundedCoverage(px - RIM, py - RIM, SIZE - 2 * RIM, SIZE - 2 * RIM, RADIUS - RIM);
            // Rim darker than the face; the face is lighter towards the top.
            const float shade = 0.93f + 0.07f * (1.f - py / SIZE);
            const float r = Mathf::Lerp(0.36f, shade, inner);
            const float g = Mathf::Lerp(0.42f, shade, inner);
            const float b = Mathf::Lerp(0.62f, shade * 1.02f, inner);
            image.SetPixel(x, row, Rgba8::FromColor({ r, g, b, outer }));
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "gallery-panel";
    sprite->texture = renderer->CreateTexture(image);
    // A border of 28 is wider than the corner radius of 22, so the curves lie wholly in the fixed
    // corners; the middle 64 - 56 = 8 pixels are what stretches.
    sprite->border = { 28, 28, 28, 28 };
    return sprite->texture ? sprite : nullptr;
}

std::shared_ptr<Sprite> GalleryArt::Disc()
{
    Renderer* renderer = Renderer::I();
    if (!renderer || !renderer->IsInitialised()) {
        return nullptr;
    }
    constexpr int SIZE = 128;
    Image image(SIZE, SIZE);
    for (int row = 0; row < SIZE; ++row) {
        for (int x = 0; x < SIZE; ++x) {
            const float d = std::hypot(float(x) + 0.5f - SIZE / 2.f, float(row) + 0.5f - SIZE / 2.f);
            image.SetPixel(x, row, Rgba8::FromColor({ 1, 1, 1, std::clamp(SIZE / 2.f - d, 0.f, 1.f) }));
        }
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "gallery-disc";
    sprite->texture = renderer->CreateTexture(image);
    return sprite->texture ? sprite : nullptr;
}

std::shared_ptr<Texture> GalleryArt::VideoFrame()
{
    Renderer* renderer = Renderer::I();
    if (!renderer || !renderer->IsInitialised()) {
        return nullptr;
    }
    constexpr int W = 320, H = 180;
    static constexpr uint32_t BARS[] = { 0xF2F2F2, 0xF2E14A, 0x4AD9E8, 0x4AE86A, 0xE84AD9, 0xE84A4A, 0x4A5AE8 };
    Image image(W, H);
    for (int row = 0; row < H; ++row) {
        for (int x = 0; x < W; ++x) {
            Color c;
            if (row < H * 2 / 3) {
                // Integer division picks the bar: x = 45 gives 315 / 320 = 0, x = 46 gives 1, and
                // the last column, 319, gives 6, the last index.
                c = Color::FromRgb(BARS[size_t(x * 7 / W)]);
            } else {
                const float t = float(x) / float(W - 1);
                c = { t, t, t, 1 };
            }
            // A play triangle in the middle.
            const float dx = float(x) - W * 0.45f, dy = std::fabs(float(row) - H * 0.4f);
            if (dx >= 0 && dx <= 48 && dy <= (48 - dx) * 0.6f) {
                c = { 0.1f, 0.1f, 0.12f, 1 };
            }
            image.SetPixel(x, row, Rgba8::FromColor(c));
        }
    }
    return renderer->CreateTexture(image);
}
