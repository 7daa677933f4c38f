#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/LeastRecentHalf.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeMath.h"
#include "platform/runtime/HeapSettings.h"
#include "platform/runtime/Log.h"

// A rounded panel, cell or button with its soft edge and shadow is some hundred thin triangles,
// each blended by the software rasteriser through a scratch surface of its own. The same shape
// drawn again (the 35 board cells, a panel held for many frames) is one copy of a picture of those
// triangles instead. The picture is painted by the triangle path itself, at the shape's sub-pixel
// offset, so the copy lands on the same pixels; it holds straight (not premultiplied) colour.
using namespace ShapeMath;

namespace {

// Shapes remembered (pictures and first sightings), and the bytes their pictures may hold.
constexpr size_t MAX_SHAPES = 256;
// A shape bigger than this (in pixels) is drawn as triangles: the full-screen dim is one rectangle.
constexpr int MAX_PICTURE_PIXELS = 600 * 600;
// How far a changing shape's picture may be stretched before it is painted again at the new size.
// A popup's panel pops in past its size by 26 % (and back): the picture of the pop's first
// painted frame serves it to the top, where a quarter had it painted twice, 5 ms for the second
// (a panel with its shadow, 600 × 450 pixels), one frame in each popup.
constexpr float MAX_STRETCH = 1.3f;

struct KeyWriter {
    float* out;
    int n { 0 };
    void Add(float v) { out[n++] = v; }
    void Add(Color c)
    {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
};

} // namespace

bool Renderer::TryDrawShapePicture(const Rect& rect, const RoundedRectStyle& style, const QuadColors& fill,
                                   const Affine2D& transform)
{
    if (!UsesRectPaths()) {
        return false;
    }
    const Rect r = Normalised(rect);
    if (r.width <= 0 || r.height <= 0) {
        return false;
    }
    // A panel fading, sliding or popping in is, frame after frame, the same shape at another
    // opacity, place or size. While it changes so, one picture of it at full opacity is copied at
    // the fade, to the nearest whole pixel and stretched to the size (painted again when it would
    // be stretched much beyond its pixels). That fades the shape as one (where the triangles let a
    // shadow show through a half-faded fill) and places it within half a pixel, so a shape that
    // has come to rest is drawn exactly again, from the picture made at its very place and look.
    RoundedRectStyle fullStyle = style;
    QuadColors fullFill = fill;
    const float fade = FadeOf(fullStyle, fullFill);
    if (fade <= 0) {
        return false;
    }
    // Where the picture starts: the shape's lower-left corner in world pixels, split into the whole
    // pixels the copy moves by and the fraction the picture is painted at.
    const Vector2 p0 = transform.Apply({ r.x, r.y });
    const Vector2 whole { std::floor(p0.x), std::floor(p0.y) };
    const Vector2 frac = p0 - whole;
    const float scale = ScaleOf(transform);

    ShapePicture probe;
    WriteShapeKey(probe, r, transform, frac, style, fill);
    const RoundedRectStyle* paintStyle = &style;
    const QuadColors* paintFill = &fill;
    float copyFade = 1;
    bool changing = false;
    {
        // The shape wherever it is and at whatever size (no real shape sits at a negative fraction).
        ShapePicture moving;
        const Affine2D unscaled { transform.a / scale, transform.b / scale, transform.c / scale, transform.d / scale, 0, 0 };
        WriteShapeKey(moving, r, unscaled, { -1, -1 }, fullStyle, fullFill);
        if (ShapePicture* group = FindShape(moving)) {
            changing = SeenChanging(*group, { p0, scale, fade });
            if (changing) {
                probe = moving;
                paintStyle = &fullStyle;
                paintFill = &fullFill;
                copyFade = fade;
                if (group->texture && scale > group->paintedScale * MAX_STRETCH) {
                    DropPicture(*group);
                }
            }
        }
    }
    ShapePicture* entry = FindShape(probe);
    if (!entry) {
        // A frame of more distinct shapes than are remembered: the rest stay triangles.
        return false;
    }
    entry->lastUsed = m_frameCount;
    ++entry->sightings;

    // The picture's extent around the shape: its soft edge, its shadow's blur, spread and offset.
    const Shadow shadow = style.hasShadow ? style.shadow : Shadow { { 0, 0 }, 0, 0, { } };
    const Affine2D linear { transform.a, transform.b, transform.c, transform.d, 0, 0 };
    const float margin = 2.f / scale + (style.hasShadow ? shadow.spread + shadow.blur : 0.f);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const Vector2 corners[4] = { { -margin, -margin }, { r.width + margin, -margin }, { r.width + margin, r.height + margin },
                                 { -margin, r.height + margin } };
    for (const Vector2& c : corners) {
        const Vector2 w = linear.Apply(c);
        for (const Vector2 p : { w, w + shadow.offset }) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    const Vector2 pad { 1 - std::floor(x0), 1 - std::floor(y0) };
    const int width = int(std::ceil(x1 + pad.x + frac.x)) + 2;
    const int height = int(std::ceil(y1 + pad.y + frac.y)) + 2;
    if (width <= 0 || height <= 0 || width * height > MAX_PICTURE_PIXELS) {
        return false;
    }
    if (!entry->texture) {
        if (entry->sightings < 2) {
            return false;
        }
        const size_t bytes = size_t(width) * size_t(height) * 4;
        while (m_shapeBytes + bytes > m_options.shapePictureBytes && m_shapeBytes > 0) {
            const size_t before = m_shapeBytes;
            EvictShapePictures();
            // Eviction moves the entries it keeps even when it frees no pixels (it forgets shapes
            // that never had a picture): find this one again before anything is written to it.
            entry = nullptr;
            for (ShapePicture& shape : m_shapes) {
                if (shape.hash == probe.hash && shape.key == probe.key) {
                    entry = &shape;
                    break;
                }
            }
            if (!entry) {
                return false;
            }
            if (m_shapeBytes == before) {
                break;
            }
        }
        // A changing shape's picture is copied stretched and faded, so it stays in one piece.
        entry->opaque = { };
        entry->texture = PaintShapePicture(rect, *paintStyle, *paintFill, transform, whole - pad, width, height,
                                           changing ? nullptr : entry);
        if (!entry->texture) {
            return false;
        }
        ++m_shapePicturesPainted;
        // Stretched only while the shape changes, for a few frames; the rasteriser stretches a
        // blended copy in place when it samples the nearest texel, and through scratch surfaces
        // of its own when it filters.
        SDL_SetTextureScaleMode(entry->texture, SDL_ScaleModeNearest);
        entry->paintedAt = p0;
        entry->paintedCorner = whole - pad;
        entry->paintedScale = scale;
        entry->width = width;
        entry->height = height;
        entry->version = NextTextureVersion();
        m_shapeBytes += bytes;
    }
    // The picture's lower-left pixel sat at paintedCorner when the shape's corner was at paintedAt;
    // it moves with the shape and stretches about it (not at all once the shape is back to the
    // picture's size, when the copy lands on whole pixels as painted).
    const float stretch = scale / entry->paintedScale;
    const float x = p0.x + stretch * (entry->paintedCorner.x - entry->paintedAt.x);
    const float y = p0.y + stretch * (entry->paintedCorner.y - entry->paintedAt.y);
    const int left = int(std::lround(x));
    const int bottom = int(std::lround(y));
    const int right = int(std::lround(x + stretch * float(entry->width)));
    const int top = int(std::lround(y + stretch * float(entry->height)));
    if (right <= left || top <= bottom) {
        return true; // shrunk to nothing
    }
    const SDL_Rect dst { left, m_height - top, right - left, top - bottom };
    Flush();
    const auto fadeByte = uint8_t(std::lround(std::clamp(copyFade, 0.f, 1.f) * 255));
    const TexelRect& o = entry->opaque;
    if (o.w <= 0) {
        OutputCopy(entry->texture, entry->version, true, nullptr, dst, { 255, 255, 255, fadeByte });
        return true;
    }
    // The rim blended (above, below, left and right of the opaque middle), the middle copied.
    const int w = entry->width, h = entry->height;
    const SDL_Rect rim[4] = { { 0, 0, w, o.y }, { 0, o.y + o.h, w, h - o.y - o.h }, { 0, o.y, o.x, o.h },
                              { o.x + o.w, o.y, w - o.x - o.w, o.h } };
    for (size_t i = 0; i < 4; ++i) {
        if (entry->rim[i]) {
            OutputCopy(entry->rim[i], entry->version, true, nullptr,
                       { dst.x + rim[i].x, dst.y + rim[i].y, rim[i].w, rim[i].h }, { 255, 255, 255, 255 });
        }
    }
    const SDL_Rect middle { dst.x + o.x, dst.y + o.y, o.w, o.h };
    OutputCopy(entry->texture, entry->version, false, nullptr, middle, { 255, 255, 255, 255 });
    return true;
}

void Renderer::WriteShapeKey(ShapePicture& probe, const Rect& r, const Affine2D& transform, Vector2 frac,
                             const RoundedRectStyle& style, const QuadColors& fill)
{
    KeyWriter key { probe.key.data() };
    key.Add(r.width);
    key.Add(r.height);
    key.Add(transform.a);
    key.Add(transform.b);
    key.Add(transform.c);
    key.Add(transform.d);
    key.Add(frac.x);
    key.Add(frac.y);
    key.Add(style.radius);
    key.Add(style.borderWidth);
    key.Add(style.borderWidth > 0 ? style.borderColor : Color { });
    key.Add(style.hasShadow ? 1.f : 0.f);
    key.Add(style.antialias ? 1.f : 0.f);
    const Shadow shadow = style.hasShadow ? style.shadow : Shadow { { 0, 0 }, 0, 0, { } };
    key.Add(shadow.offset.x);
    key.Add(shadow.offset.y);
    key.Add(shadow.blur);
    key.Add(shadow.spread);
    key.Add(shadow.color);
    key.Add(fill.bottomLeft);
    key.Add(fill.bottomRight);
    key.Add(fill.topRight);
    key.Add(fill.topLeft);
    probe.hash = std::hash<std::string_view> { }(
        std::string_view(reinterpret_cast<const char*>(probe.key.data()), sizeof(float) * size_t(key.n)));
}

Renderer::ShapePicture* Renderer::FindShape(const ShapePicture& probe)
{
    for (ShapePicture& shape : m_shapes) {
        if (shape.hash == probe.hash && shape.key == probe.key) {
            return &shape;
        }
    }
    if (m_shapes.size() >= MAX_SHAPES) {
        MakeRoomForShape();
    }
    if (m_shapes.size() >= MAX_SHAPES) {
        return nullptr;
    }
    if (m_shapes.capacity() < MAX_SHAPES) {
        m_shapes.reserve(MAX_SHAPES);
        m_shapeAges.reserve(MAX_SHAPES);
    }
    m_shapes.push_back(probe);
    m_shapes.back().lastUsed = m_frameCount;
    return &m_shapes.back();
}

float Renderer::FadeOf(RoundedRectStyle& style, QuadColors& fill)
{
    float fade = std::max({ fill.bottomLeft.a, fill.bottomRight.a, fill.topRight.a, fill.topLeft.a });
    if (style.borderWidth > 0) {
        fade = std::max(fade, style.borderColor.a);
    }
    if (style.hasShadow) {
        fade = std::max(fade, style.shadow.color.a);
    }
    if (fade <= 0) {
        return fade; // nothing to draw
    }
    // In steps fine enough to be invisible and coarse enough that the same shape at another fade
    // comes out with the same colours. Opaque somewhere, there is no fade to take out, but the
    // steps are taken all the same: a fade that ends while the shape still grows or moves keeps
    // the picture it was copied from, rather than a shadow's alpha off by a step making another.
    const float unfade = std::min(fade, 1.f);
    auto full = [unfade](Color& c) { c.a = std::min(1.f, std::round(c.a / unfade * 4096) / 4096); };
    full(fill.bottomLeft);
    full(fill.bottomRight);
    full(fill.topRight);
    full(fill.topLeft);
    full(style.borderColor);
    full(style.shadow.color);
    return fade;
}

SDL_Texture* Renderer::PaintShapePicture(const Rect& rect, const RoundedRectStyle& style, const QuadColors& fill,
                                         const Affine2D& transform, Vector2 origin, int width, int height, ShapePicture* split)
{
    SDL_Texture* picture = SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!picture) {
        Log::Error(std::string("render: cannot keep a shape's picture: ") + SDL_GetError());
        return nullptr;
    }
    Flush();
    m_paintingPicture = true;
    SDL_Texture* previous = SDL_GetRenderTarget(m_sdlRenderer);
    std::vector<Rect> clips;
    clips.swap(m_clipStack);
    const int outputHeight = m_height;
    SDL_SetRenderTarget(m_sdlRenderer, picture);
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_sdlRenderer, 0, 0, 0, 0);
    SDL_RenderClear(m_sdlRenderer);
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_BLEND);
    m_height = height;
    m_pictureOrigin = origin;
    DrawRoundedTriangles(rect, style, fill, transform);
    Flush();
    m_pictureOrigin = { 0, 0 };
    SDL_Texture* result = FinishShapePicture(picture, width, height, split);
    m_height = outputHeight;
    m_paintingPicture = false;
    SDL_SetRenderTarget(m_sdlRenderer, previous);
    m_clipStack.swap(clips);
    ApplyClip();
    return result;
}

SDL_Texture* Renderer::FinishShapePicture(SDL_Texture* picture, int width, int height, ShapePicture* split)
{
    // The picture is read back a band of rows at a time, never whole: it is painted as a popup
    // opens, when memory peaks, and a whole copy held it twice over. Blending onto a transparent
    // picture leaves premultiplied colour while the copy blends straight colour, so each band is
    // divided back out and written back; what cutting the picture needs is gathered on the way.
    constexpr int BAND_ROWS = 32;
    constexpr uint32_t OPAQUE = 0xff000000u;
    std::vector<uint32_t> band(size_t(width) * size_t(std::min(height, BAND_ROWS)));
    auto read = [&](const SDL_Rect& r) {
        return SDL_RenderReadPixels(m_sdlRenderer, &r, SDL_PIXELFORMAT_ARGB8888, band.data(), r.w * 4) == 0;
    };
    auto opaque = [](uint32_t px) { return (px & OPAQUE) == OPAQUE; };
    auto fail = [&]() -> SDL_Texture* {
        SDL_DestroyTexture(picture);
        return nullptr;
    };
    // Blending a wholly opaque texel leaves exactly that texel, so a panel's opaque middle can be
    // copied unblended (a middle of one colour as one texel stretched over it) and only its rim
    // blended texel by texel: the opaque run across the middle row, then the rows that are opaque
    // along all of it.
    const int cx = width / 2, cy = height / 2;
    int x0 = 0, x1 = 0;
    uint32_t centre = 0;
    if (split && width >= 2 && height >= 2) {
        if (!read({ 0, cy, width, 1 })) {
            return fail();
        }
        centre = band[size_t(cx)];
        if (opaque(centre)) {
            x0 = cx;
            x1 = cx + 1;
            while (x0 > 0 && opaque(band[size_t(x0 - 1)])) {
                --x0;
            }
            while (x1 < width && opaque(band[size_t(x1)])) {
                ++x1;
            }
        }
    }
    const bool runs = x1 > x0;
    std::vector<uint8_t> rowOpaque(runs ? size_t(height) : 0), rowPlain(runs ? size_t(height) : 0);
    for (int y = 0; y < height; y += BAND_ROWS) {
        const SDL_Rect r { 0, y, width, std::min(BAND_ROWS, height - y) };
        if (!read(r)) {
            return fail();
        }
        for (int row = 0; row < r.h; ++row) {
            uint32_t* px = &band[size_t(row) * size_t(width)];
            if (runs) {
                rowOpaque[size_t(y + row)] = std::all_of(px + x0, px + x1, opaque);
                rowPlain[size_t(y + row)] = std::all_of(px + x0, px + x1, [centre](uint32_t p) { return p == centre; });
            }
            for (int x = 0; x < width; ++x) {
                const uint32_t a = px[x] >> 24;
                if (a == 0) {
                    px[x] = 0;
                } else if (a < 255) {
                    auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                    px[x] = (a << 24) | (straight((px[x] >> 16) & 255) << 16) | (straight((px[x] >> 8) & 255) << 8) | straight(px[x] & 255);
                }
            }
        }
        SDL_UpdateTexture(picture, &r, band.data(), width * 4);
    }
    TexelRect o { };
    if (runs) {
        int y0 = cy, y1 = cy + 1;
        while (y0 > 0 && rowOpaque[size_t(y0 - 1)]) {
            --y0;
        }
        while (y1 < height && rowOpaque[size_t(y1)]) {
            ++y1;
        }
        // Split only where it pays: five copies for one.
        constexpr int MIN_SIDE = 48;
        const TexelRect middle { x0, y0, x1 - x0, y1 - y0 };
        if (middle.w >= MIN_SIDE && middle.h >= MIN_SIDE && long(middle.w) * middle.h * 4 >= long(width) * height) {
            o = middle;
        }
    }
    if (o.w <= 0) {
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        return picture;
    }
    // Cut into its opaque middle, copied unblended, and the four strips of rim around it, blended.
    // They are textures of their own: one texture copied now blended and now not would be set up
    // anew by the rasteriser at every change of mode.
    const bool plain = std::all_of(rowPlain.begin() + o.y, rowPlain.begin() + o.y + o.h, [](uint8_t f) { return f != 0; });
    auto cut = [&](const TexelRect& r, SDL_BlendMode mode) -> SDL_Texture* {
        if (r.w <= 0 || r.h <= 0) {
            return nullptr;
        }
        SDL_Texture* part = SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
        if (!part) {
            return nullptr;
        }
        for (int y = 0; y < r.h; y += BAND_ROWS) {
            const SDL_Rect from { r.x, r.y + y, r.w, std::min(BAND_ROWS, r.h - y) };
            const SDL_Rect to { 0, y, from.w, from.h };
            if (!read(from) || SDL_UpdateTexture(part, &to, band.data(), from.w * 4) != 0) {
                SDL_DestroyTexture(part);
                return nullptr;
            }
        }
        SDL_SetTextureBlendMode(part, mode);
        return part;
    };
    const TexelRect rim[4] = { { 0, 0, width, o.y }, { 0, o.y + o.h, width, height - o.y - o.h }, { 0, o.y, o.x, o.h },
                               { o.x + o.w, o.y, width - o.x - o.w, o.h } };
    SDL_Texture* middle = cut(plain ? TexelRect { o.x, o.y, 1, 1 } : o, SDL_BLENDMODE_NONE);
    bool whole = middle != nullptr;
    for (int i = 0; i < 4; ++i) {
        split->rim[size_t(i)] = cut(rim[i], SDL_BLENDMODE_BLEND);
        whole = whole && (split->rim[size_t(i)] || rim[i].w <= 0 || rim[i].h <= 0);
    }
    if (whole) {
        split->opaque = o;
        SDL_DestroyTexture(picture);
        return middle;
    }
    // Out of textures: the picture stays in one piece.
    for (SDL_Texture*& part : split->rim) {
        if (part) {
            SDL_DestroyTexture(part);
            part = nullptr;
        }
    }
    if (middle) {
        SDL_DestroyTexture(middle);
    }
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    return picture;
}

bool Renderer::SeenChanging(ShapePicture& look, const ShapePicture::Sighting& now)
{
    constexpr int MOST = ShapePicture::MAX_SIGHTINGS;
    if (look.seenFrame != m_frameCount) {
        if (look.seenFrame == m_frameCount - 1) {
            look.seenBefore = look.seenNow;
            look.seenBeforeCount = look.seenNowCount;
        } else {
            look.seenBeforeCount = 0;
        }
        look.seenNowCount = 0;
        look.seenFrame = m_frameCount;
    }
    if (look.seenNowCount < MOST) {
        look.seenNow[size_t(look.seenNowCount)] = now;
    }
    look.seenNowCount = std::min(look.seenNowCount + 1, MOST + 1);
    // Drawn last frame, every drawing of it known, none where and as it is now.
    if (look.seenBeforeCount == 0 || look.seenBeforeCount > MOST) {
        return false;
    }
    const auto before = look.seenBefore.begin();
    return std::find(before, before + look.seenBeforeCount, now) == before + look.seenBeforeCount;
}

void Renderer::DropPicture(ShapePicture& shape)
{
    if (!shape.texture) {
        return;
    }
    for (SDL_Texture*& part : shape.rim) {
        if (part) {
            BeforeTextureChange(part);
            SDL_DestroyTexture(part);
            part = nullptr;
        }
    }
    BeforeTextureChange(shape.texture);
    SDL_DestroyTexture(shape.texture);
    shape.texture = nullptr;
    shape.opaque = { };
    m_shapeBytes -= size_t(shape.width) * size_t(shape.height) * 4;
}

void Renderer::MakeRoomForShape()
{
    // Most remembered shapes hold no picture: a particle at one of the sizes it shrinks through,
    // a tile at a fraction of a pixel it fell past. Those fill the list many times over while
    // the shapes that come back (the column guide, the cells) hold pictures, and dropping the
    // least recent half with them painted those pictures again a moment later. Sightings from
    // this frame and the last stay: they tell a shape that is changing from one drawn anew.
    const int recent = m_frameCount - 1;
    std::erase_if(m_shapes, [recent](const ShapePicture& shape) {
        return !shape.texture && std::max(shape.lastUsed, shape.seenFrame) < recent;
    });
    if (m_shapes.size() > MAX_SHAPES * 3 / 4) {
        EvictShapePictures();
    }
}

void Renderer::DropStalePictures()
{
    const int stale = m_frameCount - m_options.stalePictureFrames;
    bool dropped = false;
    for (ShapePicture& shape : m_shapes) {
        if (shape.texture && shape.lastUsed < stale) {
            DropPicture(shape);
            dropped = true;
        }
    }
    for (StretchPicture& stretch : m_stretches) {
        if (stretch.picture && stretch.lastUsed < stale) {
            DropStretchPicture(stretch);
            dropped = true;
        }
    }
    if (dropped) {
        HeapSettings::ReleaseFreePages();
    }
}

void Renderer::EvictShapePictures()
{
    DropLeastRecentHalf(m_shapes, m_shapeAges, m_frameCount, [this](ShapePicture& shape) { DropPicture(shape); });
    HeapSettings::ReleaseFreePages();
}
