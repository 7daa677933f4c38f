#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/ShapeMath.h"
#include "platform/runtime/Log.h"

// The software rasteriser fills a blended untextured triangle through a scratch surface (made,
// cleared, filled, blended and freed per triangle) and interpolates every pixel of a gradient
// anew each frame; its rectangle fill and copy paths do neither. An axis-aligned quad covers the
// same whole pixels either way once its corners are rounded, so those quads go the short way.
using namespace ShapeMath;

namespace {

// Gradients kept as pictures; a backdrop and a few panels are all a frame shows at once.
constexpr size_t MAX_GRADIENTS = 8;

SDL_Color ToSdlColor(Color c)
{
    auto q = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.f + 0.5f); };
    return { q(c.r), q(c.g), q(c.b), q(c.a) };
}

bool NearWhole(float v, float& whole)
{
    whole = std::round(v);
    return std::fabs(v - whole) < 1e-3f;
}

} // namespace

void Renderer::SetReferencePath(bool on)
{
    Flush();
    m_options.referencePath = on;
}

bool Renderer::PixelRectOf(const Vector2 (&world)[4], int (&rect)[4]) const
{
    // Corners in output pixels, rounded exactly as PushVertex rounds them for the rasteriser.
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = std::floor(world[i].x + 0.5f);
        y[i] = std::floor(float(m_height) - world[i].y + 0.5f);
    }
    // Bottom-left, bottom-right, top-right, top-left: the y-up bottom edge is the larger output row.
    if (x[0] != x[3] || x[1] != x[2] || y[0] != y[1] || y[2] != y[3]) {
        return false;
    }
    if (!(x[1] > x[0]) || !(y[0] > y[3])) {
        return false;
    }
    rect[0] = int(x[0]);
    rect[1] = int(y[3]);
    rect[2] = int(x[1] - x[0]);
    rect[3] = int(y[0] - y[3]);
    return true;
}

bool Renderer::TryFillRectPath(const Vector2 (&world)[4], const QuadColors& colors)
{
    if (!UsesRectPaths()) {
        return false;
    }
    int r[4];
    if (!PixelRectOf(world, r)) {
        return false;
    }
    const SDL_Rect dst { r[0], r[1], r[2], r[3] };
    if (!IsUniform(colors)) {
        const bool opaque = colors.bottomLeft.a >= 1 && colors.bottomRight.a >= 1 && colors.topRight.a >= 1
            && colors.topLeft.a >= 1;
        const CachedGradient* picture = GradientPicture(dst.w, dst.h, colors);
        if (!picture) {
            return false;
        }
        Flush();
        // Strips side by side (or one above the other), each copied at its own size.
        for (int y = 0; y < dst.h; y += picture->tileHeight) {
            for (int x = 0; x < dst.w; x += picture->tileWidth) {
                const SDL_Rect src { 0, 0, std::min(picture->tileWidth, dst.w - x), std::min(picture->tileHeight, dst.h - y) };
                OutputCopy(picture->texture, picture->version, !opaque, &src, { dst.x + x, dst.y + y, src.w, src.h },
                           { 255, 255, 255, 255 });
            }
        }
        return true;
    }
    const SDL_Color c = ToSdlColor(colors.bottomLeft);
    Flush();
    OutputFill(dst, { c.r, c.g, c.b, c.a });
    return true;
}

bool Renderer::TryCopyRectPath(const Vector2 (&world)[4], const UvRect& uv, Color tint, const Texture& texture)
{
    if (!UsesRectPaths()) {
        return false;
    }
    int r[4];
    if (!PixelRectOf(world, r)) {
        return false;
    }
    // Only whole texels copied at their own size: the rasteriser's scaled copy samples differently
    // from the triangles (a stretch is TryStretchPicture's).
    SDL_Rect src;
    if (!WholeTexels(uv, texture, src) || src.w != r[2] || src.h != r[3]) {
        return false;
    }
    const SDL_Rect dst { r[0], r[1], r[2], r[3] };
    const SDL_Color c = ToSdlColor(tint);
    Flush();
    OutputCopy(texture.GetHandle(), texture.GetVersion(), true, &src, dst, { c.r, c.g, c.b, c.a });
    return true;
}

bool Renderer::WholeTexels(const UvRect& uv, const Texture& texture, SDL_Rect& texels)
{
    float x0, y0, x1, y1;
    if (!NearWhole(uv.u0 * float(texture.GetWidth()), x0) || !NearWhole(uv.u1 * float(texture.GetWidth()), x1)
        || !NearWhole(uv.v0 * float(texture.GetHeight()), y0) || !NearWhole(uv.v1 * float(texture.GetHeight()), y1)
        || !(x1 > x0) || !(y1 > y0)) {
        return false;
    }
    texels = { int(x0), int(y0), int(x1 - x0), int(y1 - y0) };
    return true;
}

bool Renderer::CopyStretchedTexels(const SDL_Rect& dst, const UvRect& uv, Color tint, const Texture& texture)
{
    SDL_Rect src;
    if (!WholeTexels(uv, texture, src)) {
        return false;
    }
    const SDL_Color c = ToSdlColor(tint);
    Flush();
    return OutputStretch(texture.GetHandle(), texture.GetVersion(), src, dst, { c.r, c.g, c.b, c.a });
}

const Renderer::CachedGradient* Renderer::GradientPicture(int width, int height, const QuadColors& colors)
{
    for (CachedGradient& g : m_gradients) {
        if (g.width == width && g.height == height && g.colors.bottomLeft == colors.bottomLeft
            && g.colors.bottomRight == colors.bottomRight && g.colors.topRight == colors.topRight
            && g.colors.topLeft == colors.topLeft) {
            g.lastUsed = m_frameCount;
            return &g;
        }
    }
    // The same two triangles the geometry path draws, written unblended into the picture.
    SDL_Texture* previous = nullptr;
    SDL_Texture* picture = BeginPicture(width, height, "a gradient", previous);
    if (!picture) {
        return nullptr;
    }
    const float w = float(width), h = float(height);
    SDL_Vertex v[4] = {
        { { 0, h }, ToSdlColor(colors.bottomLeft), { 0, 0 } },
        { { w, h }, ToSdlColor(colors.bottomRight), { 0, 0 } },
        { { w, 0 }, ToSdlColor(colors.topRight), { 0, 0 } },
        { { 0, 0 }, ToSdlColor(colors.topLeft), { 0, 0 } },
    };
    const int indices[6] = { 0, 1, 2, 0, 2, 3 };
    SDL_RenderGeometry(m_sdlRenderer, nullptr, v, 4, indices, 6);
    int tileWidth = width, tileHeight = height;
    picture = ThinnedGradient(picture, width, height, tileWidth, tileHeight);
    EndPicture(previous);
    if (m_gradients.size() >= MAX_GRADIENTS) {
        auto oldest = std::min_element(m_gradients.begin(), m_gradients.end(),
            [](const CachedGradient& a, const CachedGradient& b) { return a.lastUsed < b.lastUsed; });
        BeforeTextureChange(oldest->texture);
        SDL_DestroyTexture(oldest->texture);
        m_gradients.erase(oldest);
    }
    m_gradients.push_back({ picture, width, height, colors, m_frameCount, NextTextureVersion(), tileWidth, tileHeight });
    return &m_gradients.back();
}

SDL_Texture* Renderer::ThinnedGradient(SDL_Texture* picture, int width, int height, int& tileWidth, int& tileHeight)
{
    // A backdrop's vertical gradient comes out of the triangles the same in every column (and a
    // horizontal one in every row): a strip of a few columns laid side by side over the rectangle
    // is the same picture for a fraction of its memory (2 MB for a full backdrop), copied at
    // memory speed where one column stretched would be resampled. Whether it is so is read from
    // the painted pixels, not assumed.
    constexpr int STRIP = 16;
    if (width <= STRIP && height <= STRIP) {
        return picture;
    }
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    if (SDL_RenderReadPixels(m_sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0) {
        return picture;
    }
    bool sameColumns = width > STRIP, sameRows = height > STRIP;
    for (int y = 0; y < height && (sameColumns || sameRows); ++y) {
        const uint32_t* row = &pixels[size_t(y) * size_t(width)];
        for (int x = 1; x < width && sameColumns; ++x) {
            sameColumns = row[x] == row[0];
        }
        sameRows = sameRows && (y == 0 || std::equal(row, row + width, pixels.data()));
    }
    if (!sameColumns && !sameRows) {
        return picture;
    }
    const int thinWidth = sameColumns ? STRIP : width;
    const int thinHeight = sameColumns ? height : STRIP;
    SDL_Texture* thin = SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, thinWidth, thinHeight);
    if (!thin) {
        return picture;
    }
    // The strip is the picture's own top-left corner: its rows (or columns) repeat.
    SDL_UpdateTexture(thin, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(thin, SDL_BLENDMODE_BLEND);
    SDL_DestroyTexture(picture);
    tileWidth = thinWidth;
    tileHeight = thinHeight;
    return thin;
}

SDL_Texture* Renderer::BeginPicture(int width, int height, const char* what, SDL_Texture*& previous)
{
    SDL_Texture* picture = SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!picture) {
        Log::Error(std::string("render: cannot keep ") + what + ": " + SDL_GetError());
        return nullptr;
    }
    Flush();
    m_paintingPicture = true;
    previous = SDL_GetRenderTarget(m_sdlRenderer);
    SDL_SetRenderTarget(m_sdlRenderer, picture);
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_sdlRenderer, 0, 0, 0, 0);
    SDL_RenderClear(m_sdlRenderer);
    return picture;
}

void Renderer::EndPicture(SDL_Texture* previous)
{
    SDL_SetRenderTarget(m_sdlRenderer, previous);
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_BLEND);
    m_paintingPicture = false;
    ApplyClip();
}

void Renderer::ReleaseRectPaths()
{
    for (CachedGradient& g : m_gradients) {
        SDL_DestroyTexture(g.texture);
    }
    m_gradients.clear();
}
