#include "platform/render/DirectCopy.h"

#include <algorithm>

namespace {

// Texels read from the texture at a time: a strip of rows, a few tens of kilobytes.
constexpr int STRIP_TEXELS = 16384;

constexpr uint32_t LANES = 0x00FF00FFu; // two channels, each in a 16-bit lane

// Whole-number division by 255 of each lane (x + 1 + (x >> 8)) >> 8, the same as x / 255 for every
// x up to 255 * 255 and without carrying from one lane into the next.
uint32_t Div255Lanes(uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & LANES)) >> 8) & LANES; }
uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

bool IsArgb8888(const SDL_Surface& s) { return s.format && s.format->format == SDL_PIXELFORMAT_ARGB8888; }

} // namespace

void DirectCopy::BlendRow(const uint32_t* texels, uint32_t* pixels, int count, SDL_Color tint)
{
    // The rasteriser's blended copy: the texel's colour and alpha scaled by the tint, its colour
    // then multiplied by that alpha, and each channel below (alpha included) times the rest, every
    // product divided by 255 to the whole number below. Scaling by 255 changes nothing, so an
    // untinted texel takes the same steps.
    if (tint.r == 255 && tint.g == 255 && tint.b == 255) {
        // Two channels worked at once.
        for (int i = 0; i < count; ++i) {
            const uint32_t t = texels[i];
            const uint32_t a = Div255((t >> 24) * tint.a);
            const uint32_t rest = 255u - a;
            const uint32_t d = pixels[i];
            const uint32_t redBlue = Div255Lanes((t & LANES) * a) + Div255Lanes((d & LANES) * rest);
            const uint32_t green = Div255(((t >> 8) & 0xFFu) * a);
            const uint32_t alphaGreen = Div255Lanes(((d >> 8) & LANES) * rest) + ((a << 16) | green);
            pixels[i] = redBlue + (alphaGreen << 8);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t t = texels[i];
        const uint32_t a = Div255((t >> 24) * tint.a);
        const uint32_t rest = 255u - a;
        const uint32_t d = pixels[i];
        auto channel = [&](int shift, uint32_t scale) {
            const uint32_t c = Div255(Div255(((t >> shift) & 0xFFu) * scale) * a);
            return (c + Div255(((d >> shift) & 0xFFu) * rest)) << shift;
        };
        pixels[i] = ((a + Div255((d >> 24) * rest)) << 24) | channel(16, tint.r) | channel(8, tint.g) | channel(0, tint.b);
    }
}

bool DirectCopy::TryFaded(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                          const SDL_Rect* clip, SDL_BlendMode blend, SDL_Color color)
{
    Uint32 format = 0;
    if (!texture || blend != SDL_BLENDMODE_BLEND || color.a == 255 || color.r != 255 || color.g != 255 || color.b != 255
        || SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    return Copy(renderer, texture, src, dst, clip, color, Sampling::HalfStep);
}

bool DirectCopy::TryStretch(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                            const SDL_Rect* clip, SDL_Color tint)
{
    Uint32 format = 0;
    if (!texture || SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0
        || (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888)) {
        return false;
    }
    return Copy(renderer, texture, src, dst, clip, tint, Sampling::Centre);
}

bool DirectCopy::Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                      const SDL_Rect* clip, SDL_Color tint, Sampling sampling)
{
    if (!m_output || !m_output->pixels || !IsArgb8888(*m_output) || SDL_GetRenderTarget(renderer) != nullptr) {
        return false;
    }
    Uint32 format = 0;
    int access = 0, width = 0, height = 0;
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0 || SDL_QueryTexture(texture, &format, &access, &width, &height) != 0
        || access != SDL_TEXTUREACCESS_TARGET || src.x < 0 || src.y < 0 || src.x + src.w > width || src.y + src.h > height) {
        return false;
    }
    const SDL_Rect output { 0, 0, m_output->w, m_output->h };
    SDL_Rect visible;
    if (!SDL_IntersectRect(&dst, &output, &visible) || (clip && !SDL_IntersectRect(&visible, clip, &visible))) {
        return true; // nothing of it lands on the output
    }
    // The texel of the pixel `offset` along a copy of `count` texels over `size` pixels.
    const uint32_t stepX = (uint32_t(src.w) << 16) / uint32_t(dst.w);
    const uint32_t stepY = (uint32_t(src.h) << 16) / uint32_t(dst.h);
    auto texel = [sampling](int from, int count, int size, uint32_t step, int offset) {
        if (sampling == Sampling::HalfStep) {
            return from + int((uint64_t(step / 2) + uint64_t(offset) * step) >> 16);
        }
        return from + int((int64_t(2 * offset + 1) * count) / (int64_t(2) * size));
    };
    auto column = [&](int x) { return texel(src.x, src.w, dst.w, stepX, x - dst.x); };
    auto row = [&](int y) { return texel(src.y, src.h, dst.h, stepY, y - dst.y); };
    const bool stretchedX = src.w != dst.w;
    const int firstColumn = column(visible.x);
    const int columns = column(visible.x + visible.w - 1) - firstColumn + 1;
    if (stretchedX) {
        m_columns.resize(size_t(visible.w));
        m_row.resize(size_t(visible.w));
        for (int i = 0; i < visible.w; ++i) {
            m_columns[size_t(i)] = column(visible.x + i) - firstColumn;
        }
    }
    const int rowsPerStrip = std::max(1, STRIP_TEXELS / columns);
    auto* out = static_cast<uint8_t*>(m_output->pixels);
    SDL_RenderFlush(renderer);
    for (int y = visible.y; y < visible.y + visible.h;) {
        const int firstRow = row(y);
        int end = y + 1;
        while (end < visible.y + visible.h && row(end) - firstRow < rowsPerStrip) {
            ++end;
        }
        const int rows = row(end - 1) - firstRow + 1;
        m_rows.resize(size_t(columns) * size_t(rows));
        const SDL_Rect part { firstColumn, firstRow, columns, rows };
        // Read in the texture's own format, which copies; asked for another, the rasteriser
        // converts through blitters it allocates. The output's own viewport and clip come back
        // with it when it is made the target again.
        const bool read = SDL_SetRenderTarget(renderer, texture) == 0
            && SDL_RenderReadPixels(renderer, &part, format, m_rows.data(), columns * 4) == 0;
        SDL_SetRenderTarget(renderer, nullptr);
        if (!read) {
            // The rows not written yet, as the rasteriser copies them.
            const SDL_Rect rest { visible.x, y, visible.w, visible.y + visible.h - y };
            SDL_RenderSetClipRect(renderer, &rest);
            SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(texture, tint.a);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(renderer, texture, &src, &dst);
            SDL_RenderSetClipRect(renderer, clip);
            return true;
        }
        if (format == SDL_PIXELFORMAT_ABGR8888) {
            for (uint32_t& t : m_rows) {
                t = (t & 0xFF00FF00u) | ((t >> 16) & 0xFFu) | ((t & 0xFFu) << 16);
            }
        }
        for (int y1 = y; y1 < end; ++y1) {
            const uint32_t* texels = &m_rows[size_t(row(y1) - firstRow) * size_t(columns)];
            if (stretchedX) {
                for (int i = 0; i < visible.w; ++i) {
                    m_row[size_t(i)] = texels[m_columns[size_t(i)]];
                }
                texels = m_row.data();
            }
            auto* pixels = reinterpret_cast<uint32_t*>(out + size_t(y1) * size_t(m_output->pitch)) + visible.x;
            BlendRow(texels, pixels, visible.w, tint);
        }
        y = end;
    }
    return true;
}
