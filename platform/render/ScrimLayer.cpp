#include "platform/render/ScrimLayer.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsArgb8888(const SDL_Surface& s) { return s.format && s.format->format == SDL_PIXELFORMAT_ARGB8888; }

// The rectangle inside a width × height image, or empty.
SDL_Rect Bounded(const SDL_Rect& r, int width, int height)
{
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(width, r.x + r.w), y1 = std::min(height, r.y + r.h);
    return { x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0) };
}

} // namespace

bool ScrimLayer::Capture(const SDL_Surface& from, const SDL_Rect* rect)
{
    if (!IsArgb8888(from) || !from.pixels) {
        m_valid = false;
        return false;
    }
    if (!rect) {
        if (m_width != from.w || m_height != from.h) {
            m_width = from.w;
            m_height = from.h;
            // Not cleared: the whole capture below writes every pixel.
            m_pixels = std::make_unique_for_overwrite<uint32_t[]>(size_t(m_width) * size_t(m_height));
        }
    } else if (m_width != from.w || m_height != from.h) {
        m_valid = false;
        return false;
    }
    const SDL_Rect area = Bounded(rect ? *rect : SDL_Rect { 0, 0, from.w, from.h }, m_width, m_height);
    const auto* source = static_cast<const uint8_t*>(from.pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(source + size_t(y) * size_t(from.pitch));
        std::memcpy(&m_pixels[size_t(y) * size_t(m_width) + size_t(area.x)], row + area.x, size_t(area.w) * 4);
    }
    return true;
}

void ScrimLayer::Release()
{
    m_pixels.reset();
    m_width = 0;
    m_height = 0;
    m_valid = false;
}

void ScrimLayer::Compose(SDL_Surface& to, const SDL_Rect& rect, SDL_Color scrim) const
{
    if (!IsArgb8888(to) || !to.pixels || to.w != m_width || to.h != m_height) {
        return;
    }
    const SDL_Rect area = Bounded(rect, m_width, m_height);
    // The software rasteriser's blended fill: the colour premultiplied by its alpha, plus each
    // channel below (alpha included) times the rest of the alpha, in whole-number steps of 1/255
    // (x / 255 below as (x + 1 + (x >> 8)) >> 8, the same for every x up to 255 * 255). Done byte
    // by byte over the row so the compiler can do many channels at once.
    const unsigned a = scrim.a;
    const uint32_t rest = 255u - a;
    const uint32_t addPixel = (uint32_t(a) << 24) | ((scrim.r * a / 255u) << 16) | ((scrim.g * a / 255u) << 8) | (scrim.b * a / 255u);
    uint8_t add[4];
    std::memcpy(add, &addPixel, 4);
    auto* target = static_cast<uint8_t*>(to.pixels);
    const size_t bytes = size_t(area.w) * 4;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const auto* in = reinterpret_cast<const uint8_t*>(&m_pixels[size_t(y) * size_t(m_width) + size_t(area.x)]);
        uint8_t* out = target + size_t(y) * size_t(to.pitch) + size_t(area.x) * 4;
        for (size_t i = 0; i < bytes; i += 4) {
            for (size_t c = 0; c < 4; ++c) {
                const uint32_t x = uint32_t(in[i + c]) * rest;
                out[i + c] = uint8_t(((x + 1 + (x >> 8)) >> 8) + add[c]);
            }
        }
    }
}
