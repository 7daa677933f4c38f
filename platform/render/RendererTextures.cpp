/*
 * Creates textures from raw pixels, images, surfaces and files, and turns textured rectangles,
 * nine-slice sprites and meshes into draws. The image, surface and file loaders all end in the
 * CreateTexture that takes a span of pixels, while CreateBlankTexture fills its own; both enter
 * the result in m_textures. DrawSprite chooses between DrawTexture and DrawNineSlice, whose quads
 * meet in PushTexturedQuad, where a quad is either copied as a rectangle or pushed as two
 * triangles. DrawMesh goes straight to the triangle batch.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/runtime/Log.h"

int Renderer::TextureAccess() const { return m_softwareRaster ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC; }

// Takes tightly packed rows of four bytes per pixel in R, G, B, A order. SDL copies them during
// the upload, so the span need not outlive the call. Any failure is logged and gives null.
std::shared_ptr<Texture> Renderer::CreateTexture(int width, int height, std::span<const uint8_t> rgba, TextureFilter filter)
{
    if (!m_sdlRenderer) {
        Log::Error("render: texture created without a renderer");
        return nullptr;
    }
    // The signs are tested first, since a negative size cast to size_t would turn huge. The
    // product is then taken in size_t so that large sizes do not overflow int. A 2 × 3 image needs
    // at least 24 bytes; a longer span is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        Log::Error("render: texture size and pixels do not match");
        return nullptr;
    }
    // For the software rasteriser the texture gets a spare column and row, so quads can address
    // one texel past the image's edge (never sampled) while UVs stay within 0..1. It is made a
    // render target there, the only kind whose texels can be read back (for DirectCopy).
    const int storedWidth = m_softwareRaster ? width + 1 : width;
    const int storedHeight = m_softwareRaster ? height + 1 : height;
    SDL_Texture* handle = SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_RGBA32, TextureAccess(), storedWidth, storedHeight);
    if (!handle) {
        Log::Error(std::string("render: cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    // The upload covers the image alone: a 64 × 32 picture stored as 65 × 33 gets no texels here
    // for its extra column and row.
    const SDL_Rect area { 0, 0, width, height };
    if (SDL_UpdateTexture(handle, &area, rgba.data(), width * 4) != 0) {
        Log::Error(std::string("render: cannot fill a texture: ") + SDL_GetError());
        SDL_DestroyTexture(handle);
        return nullptr;
    }
    std::shared_ptr<Texture> texture(new Texture(*this, handle, width, height, storedWidth, storedHeight));
    texture->SetFilter(filter);
    // A bare pointer, which does not keep the texture alive; the returned shared_ptr is what owns
    // it.
    m_textures.push_back(texture.get());
    return texture;
}

// Gives a fully transparent texture, spare edge included. Zeros go up in bands of 16 rows, so a
// stored width of 1024 needs a 64 KB buffer however tall the texture is.
std::shared_ptr<Texture> Renderer::CreateBlankTexture(int width, int height, TextureFilter filter)
{
    constexpr int BAND_ROWS = 16;
    if (!m_sdlRenderer || width <= 0 || height <= 0) {
        Log::Error("render: blank texture without a renderer or a size");
        return nullptr;
    }
    // Stored with the same spare edge and access as CreateTexture's.
    const int storedWidth = m_softwareRaster ? width + 1 : width;
    const int storedHeight = m_softwareRaster ? height + 1 : height;
    SDL_Texture* handle = SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_RGBA32, TextureAccess(), storedWidth, storedHeight);
    if (!handle) {
        Log::Error(std::string("render: cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    const std::vector<uint8_t> band(size_t(storedWidth) * size_t(BAND_ROWS) * 4, 0);
    for (int row = 0; row < storedHeight; row += BAND_ROWS) {
        // The last band is cut to the rows that remain: a stored height of 33 is filled as 16, 16
        // and 1.
        const SDL_Rect area { 0, row, storedWidth, std::min(BAND_ROWS, storedHeight - row) };
        SDL_UpdateTexture(handle, &area, band.data(), storedWidth * 4);
    }
    std::shared_ptr<Texture> texture(new Texture(*this, handle, width, height, storedWidth, storedHeight));
    texture->SetFilter(filter);
    m_textures.push_back(texture.get());
    return texture;
}

std::shared_ptr<Texture> Renderer::CreateTexture(const Image& image, TextureFilter filter)
{
    return CreateTexture(image.GetWidth(), image.GetHeight(), image.GetPixels(), filter);
}

// Reads a converted copy, so the caller still owns the surface it passed. A null surface gives
// null without a log line.
std::shared_ptr<Texture> Renderer::CreateTexture(SDL_Surface* surface, TextureFilter filter)
{
    if (!surface) {
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        Log::Error(std::string("render: cannot convert a surface: ") + SDL_GetError());
        return nullptr;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // A surface's pitch can exceed its width times four, so rows are copied one at a time and
        // the padding is left behind.
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        std::copy(src, src + size_t(rgba->w) * 4, image.GetPixels().begin() + ptrdiff_t(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return CreateTexture(image, filter);
}

std::shared_ptr<Texture> Renderer::LoadTexture(const std::string& path, TextureFilter filter)
{
    std::optional<Image> image = Image::Load(path);
    if (!image) {
        return nullptr;
    }
    return CreateTexture(*image, filter);
}

// Corners run (xMin, yMin), (xMax, yMin), (xMax, yMax), (xMin, yMax) before the transform. The
// first two take v1 and the last two v0, because y grows upwards and v downwards.
void Renderer::PushTexturedQuad(const Vector2 (&world)[4], const UvRect& uv, Color color, const Texture& texture)
{
    // True means the quad is already dealt with; going on to the triangles would blend it twice.
    // The stretch is tried only when the plain copy declines.
    if (TryCopyRectPath(world, uv, color, texture) || TryStretchPicture(world, uv, color, texture)) {
        return;
    }
    float u0, u1, v0, v1;
    RasterUv(uv, texture, u0, u1, v0, v1);
    UseTexture(&texture);
    Reserve(4, 6);
    const int i0 = PushVertex(world[0], color, { u0, v1 });
    const int i1 = PushVertex(world[1], color, { u1, v1 });
    const int i2 = PushVertex(world[2], color, { u1, v0 });
    const int i3 = PushVertex(world[3], color, { u0, v0 });
    PushTriangle(i0, i1, i2);
    PushTriangle(i0, i2, i3);
}

void Renderer::DrawTexture(const Texture& texture, const Rect& rect, const UvRect& uv, Color tint, const Affine2D& transform)
{
    if (!texture.IsValid()) {
        return;
    }
    const Vector2 corners[4] = { transform.Apply({ rect.XMin(), rect.YMin() }), transform.Apply({ rect.XMax(), rect.YMin() }),
                                 transform.Apply({ rect.XMax(), rect.YMax() }), transform.Apply({ rect.XMin(), rect.YMax() }) };
    PushTexturedQuad(corners, uv, tint, texture);
}

void Renderer::DrawNineSlice(const Texture& texture, const Rect& rect, const UvRect& uv, const SliceBorder& border,
                             Color tint, const Affine2D& transform, float borderScale)
{
    if (!texture.IsValid()) {
        return;
    }
    if (border.IsZero()) {
        DrawTexture(texture, rect, uv, tint, transform);
        return;
    }
    const float tw = float(texture.GetWidth());
    const float th = float(texture.GetHeight());
    // borderScale changes only the drawn size of the borders, not the texels they show. With a
    // left border of 12 on a texture 48 wide and a scale of 0.5, the strip is 6 units wide and
    // still spans 0.25 in u.
    float left = border.left * borderScale, right = border.right * borderScale;
    float bottom = border.bottom * borderScale, top = border.top * borderScale;
    // A rectangle smaller than its borders shrinks them in proportion rather than folding over.
    const float w = std::fabs(rect.width), h = std::fabs(rect.height);
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the middle
    // column vanishes. Width and height shrink independently.
    if (left + right > w && left + right > 0) {
        const float k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > h && bottom + top > 0) {
        const float k = h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = { rect.XMin(), rect.XMin() + left, rect.XMax() - right, rect.XMax() };
    const float ys[4] = { rect.YMin(), rect.YMin() + bottom, rect.YMax() - top, rect.YMax() };
    const float us[4] = { uv.u0, uv.u0 + border.left / tw, uv.u1 - border.right / tw, uv.u1 };
    // Runs from v1 to v0 to match ys, which climbs from the bottom edge; cell j therefore takes
    // vs[j + 1] as its v0 and vs[j] as its v1.
    const float vs[4] = { uv.v1, uv.v1 - border.bottom / th, uv.v0 + border.top / th, uv.v0 };
    // Each grid point is transformed once, so neighbouring cells get identical corners and no gap
    // opens between them through rounding.
    Vector2 grid[4][4];
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            grid[j][i] = transform.Apply({ xs[i], ys[j] });
        }
    }
    // Nine quads of their own rather than a shared grid, so each cell samples its own texels.
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Empty cells are skipped: a sprite with only left and right borders draws just the
            // middle row.
            if (xs[i + 1] == xs[i] || ys[j + 1] == ys[j]) {
                continue;
            }
            const Vector2 corners[4] = { grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i] };
            PushTexturedQuad(corners, { us[i], vs[j + 1], us[i + 1], vs[j] }, tint, texture);
        }
    }
}

void Renderer::DrawSprite(const Sprite& sprite, const Rect& rect, Color tint, const Affine2D& transform, float borderScale)
{
    if (!sprite.IsValid()) {
        return;
    }
    if (sprite.border.IsZero()) {
        DrawTexture(*sprite.texture, rect, sprite.uv, tint, transform);
    } else {
        DrawNineSlice(*sprite.texture, rect, sprite.uv, sprite.border, tint, transform, borderScale);
    }
}

void Renderer::DrawMesh(std::span<const Vertex2D> vertices, std::span<const int> indices, const Texture* texture,
                        const Affine2D& transform)
{
    if (vertices.empty() || indices.size() < 3 || (texture && !texture->IsValid())) {
        return;
    }
    // Every index is checked before anything is pushed, so a bad one drops the whole mesh instead
    // of leaving half of it in the batch.
    for (int index : indices) {
        if (index < 0 || size_t(index) >= vertices.size()) {
            Log::Error("render: mesh index out of range; mesh skipped");
            return;
        }
    }
    UseTexture(texture);
    Reserve(int(vertices.size()), int(indices.size()));
    // The mesh's indices count from its own first vertex, so that vertex's place in the batch is
    // added to each: with base 40, the triangle 0, 1, 2 becomes 40, 41, 42. This relies on
    // PushVertex numbering consecutively.
    int base = -1;
    for (const Vertex2D& v : vertices) {
        const Vector2 uv = texture ? Vector2 { v.uv.x * texture->GetUScale(), v.uv.y * texture->GetVScale() } : v.uv;
        const int i = PushVertex(transform.Apply(v.position), v.color, uv);
        if (base < 0) {
            base = i;
        }
    }
    // Leftover indices that make no full triangle are ignored: 8 indices draw two triangles.
    const size_t whole = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < whole; i += 3) {
        PushTriangle(base + indices[i], base + indices[i + 1], base + indices[i + 2]);
    }
}
