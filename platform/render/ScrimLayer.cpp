#include "platform/render/ScrimLayer.h"

#include <algorithm>
#include <array>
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
            m_pixels.assign(size_t(m_width) * size_t(m_height), 0);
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

void ScrimLayer::Compose(SDL_Surface& to, const SDL_Rect& rect, SDL_Color scrim) const
{
    if (!IsArgb8888(to) || !to.pixels || to.w != m_width || to.h != m_height) {
        return;
    }
    const SDL_Rect area = Bounded(rect, m_width, m_height);
    // The software rasteriser's blended fill: the colour premultiplied by its alpha, plus each
    // channel below (alpha included) times the rest of the alpha, in whole-number steps of 1/255.
    const unsigned a = scrim.a, rest = 255u - a;
    std::array<uint32_t, 256> kept { };
    for (unsigned v = 0; v < 256; ++v) {
        kept[v] = v * rest / 255u;
    }
    const uint32_t addA = a, addR = scrim.r * a / 255u, addG = scrim.g * a / 255u, addB = scrim.b * a / 255u;
    auto* target = static_cast<uint8_t*>(to.pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const uint32_t* in = &m_pixels[size_t(y) * size_t(m_width) + size_t(area.x)];
        auto* out = reinterpret_cast<uint32_t*>(target + size_t(y) * size_t(to.pitch)) + area.x;
        for (int x = 0; x < area.w; ++x) {
            const uint32_t p = in[x];
            out[x] = ((kept[p >> 24] + addA) << 24) | ((kept[(p >> 16) & 0xff] + addR) << 16)
                | ((kept[(p >> 8) & 0xff] + addG) << 8) | (kept[p & 0xff] + addB);
        }
    }
}
