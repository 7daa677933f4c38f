#include "platform/render/FadedCopy.h"

#include <algorithm>

namespace {

// Texels read from the picture at a time: a strip of rows, a few tens of kilobytes.
constexpr int STRIP_TEXELS = 16384;

constexpr uint32_t LANES = 0x00FF00FFu; // two channels, each in a 16-bit lane

// Whole-number division by 255 of each lane (x + 1 + (x >> 8)) >> 8, the same as x / 255 for every
// x up to 255 * 255 and without carrying from one lane into the next.
uint32_t Div255Lanes(uint32_t x) { return ((x + 0x00010001u + ((x >> 8) & LANES)) >> 8) & LANES; }
uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

bool IsArgb8888(const SDL_Surface& s) { return s.format && s.format->format == SDL_PIXELFORMAT_ARGB8888; }

} // namespace

void FadedCopy::BlendRow(const uint32_t* texels, uint32_t* pixels, int count, uint8_t alpha)
{
    // The rasteriser's blended copy with an alpha modulation: the texel's alpha scaled by it, its
    // colour multiplied by that alpha, and each channel below (alpha included) times the rest,
    // every product divided by 255 to the whole number below. Two channels are worked at once.
    for (int i = 0; i < count; ++i) {
        const uint32_t t = texels[i];
        const uint32_t a = Div255((t >> 24) * alpha);
        const uint32_t rest = 255u - a;
        const uint32_t d = pixels[i];
        const uint32_t redBlue = Div255Lanes((t & LANES) * a) + Div255Lanes((d & LANES) * rest);
        const uint32_t green = Div255(((t >> 8) & 0xFFu) * a);
        const uint32_t alphaGreen = Div255Lanes(((d >> 8) & LANES) * rest) + ((a << 16) | green);
        pixels[i] = redBlue + (alphaGreen << 8);
    }
}

bool FadedCopy::TryCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                        const SDL_Rect* clip, SDL_BlendMode blend, SDL_Color color)
{
    if (!m_output || !m_output->pixels || !IsArgb8888(*m_output) || !texture || blend != SDL_BLENDMODE_BLEND
        || color.a == 255 || color.r != 255 || color.g != 255 || color.b != 255) {
        return false;
    }
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0 || SDL_GetRenderTarget(renderer) != nullptr) {
        return false;
    }
    Uint32 format = 0;
    int access = 0, width = 0, height = 0;
    if (SDL_QueryTexture(texture, &format, &access, &width, &height) != 0 || access != SDL_TEXTUREACCESS_TARGET
        || format != SDL_PIXELFORMAT_ARGB8888 || src.x < 0 || src.y < 0 || src.x + src.w > width || src.y + src.h > height) {
        return false;
    }
    const SDL_Rect output { 0, 0, m_output->w, m_output->h };
    SDL_Rect visible;
    if (!SDL_IntersectRect(&dst, &output, &visible) || (clip && !SDL_IntersectRect(&visible, clip, &visible))) {
        return true; // nothing of it lands on the output
    }
    // The texel of the pixel `offset` along the copy, as the rasteriser steps.
    const uint32_t stepX = (uint32_t(src.w) << 16) / uint32_t(dst.w);
    const uint32_t stepY = (uint32_t(src.h) << 16) / uint32_t(dst.h);
    auto texel = [](int from, uint32_t step, int offset) { return from + int((uint64_t(step / 2) + uint64_t(offset) * step) >> 16); };
    const bool stretchedX = src.w != dst.w;
    const int firstColumn = texel(src.x, stepX, visible.x - dst.x);
    const int columns = texel(src.x, stepX, visible.x + visible.w - 1 - dst.x) - firstColumn + 1;
    if (stretchedX) {
        m_columns.resize(size_t(visible.w));
        m_row.resize(size_t(visible.w));
        for (int i = 0; i < visible.w; ++i) {
            m_columns[size_t(i)] = texel(src.x, stepX, visible.x - dst.x + i) - firstColumn;
        }
    }
    const int rowsPerStrip = std::max(1, STRIP_TEXELS / columns);
    auto* out = static_cast<uint8_t*>(m_output->pixels);
    SDL_RenderFlush(renderer);
    for (int y = visible.y; y < visible.y + visible.h;) {
        const int firstRow = texel(src.y, stepY, y - dst.y);
        int end = y + 1;
        while (end < visible.y + visible.h && texel(src.y, stepY, end - dst.y) - firstRow < rowsPerStrip) {
            ++end;
        }
        const int rows = texel(src.y, stepY, end - 1 - dst.y) - firstRow + 1;
        m_rows.resize(size_t(columns) * size_t(rows));
        const SDL_Rect part { firstColumn, firstRow, columns, rows };
        // The output's own viewport and clip come back with it when it is made the target again.
        const bool read = SDL_SetRenderTarget(renderer, texture) == 0
            && SDL_RenderReadPixels(renderer, &part, SDL_PIXELFORMAT_ARGB8888, m_rows.data(), columns * 4) == 0;
        SDL_SetRenderTarget(renderer, nullptr);
        if (!read) {
            // The rows not written yet, as the rasteriser copies them.
            const SDL_Rect rest { visible.x, y, visible.w, visible.y + visible.h - y };
            SDL_RenderSetClipRect(renderer, &rest);
            SDL_RenderCopy(renderer, texture, &src, &dst);
            SDL_RenderSetClipRect(renderer, clip);
            return true;
        }
        for (int row = y; row < end; ++row) {
            const uint32_t* texels = &m_rows[size_t(texel(src.y, stepY, row - dst.y) - firstRow) * size_t(columns)];
            if (stretchedX) {
                for (int i = 0; i < visible.w; ++i) {
                    m_row[size_t(i)] = texels[m_columns[size_t(i)]];
                }
                texels = m_row.data();
            }
            auto* pixels = reinterpret_cast<uint32_t*>(out + size_t(row) * size_t(m_output->pitch)) + visible.x;
            BlendRow(texels, pixels, visible.w, color.a);
        }
        y = end;
    }
    return true;
}
