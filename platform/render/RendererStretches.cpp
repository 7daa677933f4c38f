#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/LeastRecentHalf.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/HeapSettings.h"
#include "platform/runtime/Log.h"

// A texture stretched over an axis-aligned quad (a sliced sprite's middle, a bar, a column's
// highlight) goes through the rasteriser's textured triangles, blended texel by texel and slow.
// Its pixels depend only on the whole-pixel rectangle it covers, its texels and its tint, so the
// same stretch seen again is one copy of a picture of those triangles, painted unblended (the
// texels' own colour and alpha, tinted) and blended when copied, as the triangles blend. A stretch
// that changes from frame to frame (a tile popping, a label growing) is not worth a picture; its
// texels are stretched straight onto the output instead, each pixel taking what the triangles
// would give it (DirectCopy), at a fraction of their cost.

namespace {

constexpr size_t MAX_STRETCHES = 128;
constexpr size_t MAX_STRETCH_BYTES = size_t(3) << 20;

bool SameUv(const UvRect& a, const UvRect& b) { return a == b; }

} // namespace

void Renderer::RasterUv(const UvRect& uv, const Texture& texture, float& u0, float& u1, float& v0, float& v1) const
{
    u0 = uv.u0 * texture.GetUScale();
    u1 = uv.u1 * texture.GetUScale();
    v0 = uv.v0 * texture.GetVScale();
    v1 = uv.v1 * texture.GetVScale();
    if (!m_softwareRaster) {
        return;
    }
    // The rasteriser truncates texel coordinates and treats the far edge as the last texel
    // itself; moving that edge one texel out (and both a quarter texel in, against rounding)
    // makes it sample the nearest texel like a GPU does.
    const float du = 1.f / float(texture.m_storedWidth), dv = 1.f / float(texture.m_storedHeight);
    float& uMax = u1 >= u0 ? u1 : u0;
    float& uMin = u1 >= u0 ? u0 : u1;
    float& vMax = v1 >= v0 ? v1 : v0;
    float& vMin = v1 >= v0 ? v0 : v1;
    uMin += du / 4;
    vMin += dv / 4;
    uMax = std::min(1.f, uMax + du * 1.25f);
    vMax = std::min(1.f, vMax + dv * 1.25f);
}

bool Renderer::TryStretchPicture(const Vector2 (&world)[4], const UvRect& uv, Color tint, const Texture& texture)
{
    if (!UsesRectPaths()) {
        return false;
    }
    int r[4];
    if (!PixelRectOf(world, r)) {
        return false;
    }
    const SDL_Rect dst { r[0], r[1], r[2], r[3] };
    if (dst.w * dst.h > m_width * m_height) {
        return false;
    }
    auto find = [&]() -> StretchPicture* {
        for (StretchPicture& s : m_stretches) {
            if (s.source == texture.GetHandle() && s.sourceVersion == texture.GetVersion() && s.width == dst.w
                && s.height == dst.h && s.tint == tint && SameUv(s.uv, uv)) {
                return &s;
            }
        }
        return nullptr;
    };
    StretchPicture* entry = find();
    if (!entry) {
        if (m_stretches.size() >= MAX_STRETCHES) {
            // Most entries are a frame of an animation, seen once and never painted. They go
            // first, so that a picture of a stretch that comes back now and then keeps its room.
            const int recent = m_frameCount - 1;
            std::erase_if(m_stretches, [recent](const StretchPicture& s) { return !s.picture && s.lastUsed < recent; });
        }
        if (m_stretches.size() >= MAX_STRETCHES) {
            EvictStretchPictures();
        }
        if (m_stretches.capacity() < MAX_STRETCHES) {
            m_stretches.reserve(MAX_STRETCHES);
        }
        StretchPicture fresh;
        fresh.source = texture.GetHandle();
        fresh.sourceVersion = texture.GetVersion();
        fresh.uv = uv;
        fresh.tint = tint;
        fresh.width = dst.w;
        fresh.height = dst.h;
        m_stretches.push_back(fresh);
        entry = &m_stretches.back();
    }
    const bool seenLastFrame = entry->lastUsed == m_frameCount - 1;
    entry->lastUsed = m_frameCount;
    if (!entry->picture) {
        // Painted once the stretch holds still from one frame to the next: a tile popping goes
        // through a size a frame, each of which would be painted for nothing.
        if (++entry->sightings < 2 || !seenLastFrame) {
            return CopyStretchedTexels(dst, uv, tint, texture);
        }
        const size_t bytes = size_t(dst.w) * size_t(dst.h) * 4;
        if (m_stretchBytes + bytes > MAX_STRETCH_BYTES) {
            // Pictures of stretches long gone would otherwise hold the budget for good. Making
            // room moves the entries it keeps: find this one again.
            EvictStretchPictures();
            entry = find();
            if (!entry || m_stretchBytes + bytes > MAX_STRETCH_BYTES) {
                return CopyStretchedTexels(dst, uv, tint, texture);
            }
        }
        entry->picture = PaintStretchPicture(texture, uv, tint, dst.w, dst.h);
        if (!entry->picture) {
            return false;
        }
        entry->version = NextTextureVersion();
        m_stretchBytes += bytes;
    }
    Flush();
    OutputCopy(entry->picture, entry->version, true, nullptr, dst, { 255, 255, 255, 255 });
    return true;
}

SDL_Texture* Renderer::PaintStretchPicture(const Texture& texture, const UvRect& uv, Color tint, int width, int height)
{
    SDL_Texture* previous = nullptr;
    SDL_Texture* picture = BeginPicture(width, height, "a stretched texture's picture", previous);
    if (!picture) {
        return nullptr;
    }
    float u0, u1, v0, v1;
    RasterUv(uv, texture, u0, u1, v0, v1);
    const Rgba8 t = Rgba8::FromColor(tint);
    const SDL_Color c { t.r, t.g, t.b, t.a };
    const float w = float(width), h = float(height);
    // The corners and texel coordinates the quad's own triangles get, moved to the picture's origin.
    const SDL_Vertex v[4] = {
        { { 0, h }, c, { u0, v1 } },
        { { w, h }, c, { u1, v1 } },
        { { w, 0 }, c, { u1, v0 } },
        { { 0, 0 }, c, { u0, v0 } },
    };
    const int indices[6] = { 0, 1, 2, 0, 2, 3 };
    SDL_Texture* source = texture.GetHandle();
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(m_sdlRenderer, source, v, 4, indices, 6);
    SDL_RenderFlush(m_sdlRenderer);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    EndPicture(previous);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    return picture;
}

void Renderer::EvictStretchPictures()
{
    DropLeastRecentHalf(m_stretches, m_shapeAges, m_frameCount, [this](StretchPicture& s) { DropStretchPicture(s); });
    HeapSettings::ReleaseFreePages();
}

void Renderer::DropStretchPicture(StretchPicture& stretch)
{
    if (!stretch.picture) {
        return;
    }
    BeforeTextureChange(stretch.picture);
    SDL_DestroyTexture(stretch.picture);
    m_stretchBytes -= size_t(stretch.width) * size_t(stretch.height) * 4;
    stretch.picture = nullptr;
}

void Renderer::ReleaseStretchPictures()
{
    for (StretchPicture& s : m_stretches) {
        if (s.picture) {
            SDL_DestroyTexture(s.picture);
        }
    }
    m_stretches.clear();
    m_stretchBytes = 0;
}
