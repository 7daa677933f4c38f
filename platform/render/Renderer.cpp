/*
 * Turns drawing calls into batches of triangles and sends them to an SDL renderer, on a window or
 * an offscreen surface. A frame runs from BeginFrame through EndFrame to Present. In between,
 * shapes reserve room, push vertices and triangles into the shared batch, and Flush sends it out.
 * Whatever alters how queued triangles would be drawn, such as a new texture or clip, has to flush
 * first. Positions come in with y upwards and are flipped for SDL, whose rows run downwards.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/DisplayList.h"
#include "platform/render/Font.h"
#include "platform/render/DirectCopy.h"
#include "platform/render/ScrimLayer.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Log.h"

namespace {

Renderer* s_current = nullptr;

// A long batch is split so one geometry call never grows without bound.
constexpr size_t MAX_BATCH_VERTICES = 65536;

// Clamps, then rounds to the nearest step instead of truncating: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f);
}

} // namespace

// The triangles waiting for one geometry call. They share one texture at one version, and the
// indices count from the start of this batch, so they lose their meaning once it is flushed.
struct Renderer::Batch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* texture { nullptr };
    uint64_t version { 0 };
    // No vertex below full alpha: an untextured batch can be drawn unblended.
    bool opaque { true };
};

Renderer::Renderer()
    : m_batch(std::make_unique<Batch>()), m_glyphCache(std::make_unique<GlyphCache>(*this)),
      m_frameList(std::make_unique<DisplayList>()), m_lastList(std::make_unique<DisplayList>()),
      m_scrimLayer(std::make_unique<ScrimLayer>()), m_directCopy(std::make_unique<DirectCopy>())
{
}

Renderer::~Renderer()
{
    Shutdown();
    if (s_current == this) {
        s_current = nullptr;
    }
}

Renderer* Renderer::I()
{
    return s_current;
}

// Builds the output first, then what depends on it: size, white texture and default font. Calling
// it again shuts the old output down first. A missing surface, window or renderer makes it answer
// false with the partial work released, while a font engine that fails to start is only logged.
// The renderer initialised last becomes the one I() answers.
bool Renderer::Init(const RendererOptions& options)
{
    if (IsInitialised()) {
        Shutdown();
    }
    m_options = options;
    const int width = std::max(1, options.width);
    const int height = std::max(1, options.height);
    if (options.headless) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!m_surface) {
            Log::Error(std::string("render: cannot create the offscreen surface: ") + SDL_GetError());
            return false;
        }
        m_sdlRenderer = SDL_CreateSoftwareRenderer(m_surface);
        if (!m_sdlRenderer) {
            Log::Error(std::string("render: cannot create the software renderer: ") + SDL_GetError());
            SDL_FreeSurface(m_surface);
            m_surface = nullptr;
            return false;
        }
        m_directCopy->SetOutput(m_surface);
    } else {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                Log::Error(std::string("render: cannot start video: ") + SDL_GetError());
                return false;
            }
            // Remembered so that Shutdown stops the video subsystem only if it was started here,
            // and leaves it alone if the host program had it running.
            m_ownsVideo = true;
        }
        Uint32 flags = SDL_WINDOW_SHOWN;
        if (options.resizable) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        if (options.highDpi) {
            flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        }
        m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!m_window) {
            Log::Error(std::string("render: cannot open the window: ") + SDL_GetError());
            Shutdown();
            return false;
        }
        Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        m_sdlRenderer = SDL_CreateRenderer(m_window, -1, rendererFlags);
        if (!m_sdlRenderer) {
            // No accelerated driver: the software one draws the same geometry.
            m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!m_sdlRenderer) {
            Log::Error(std::string("render: cannot create a renderer: ") + SDL_GetError());
            Shutdown();
            return false;
        }
    }
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info { };
    // Asks the renderer that was actually created, so this also holds when the accelerated one
    // failed and the software one took its place.
    m_softwareRaster = SDL_GetRendererInfo(m_sdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("render: cannot start the font engine: ") + TTF_GetError());
    }
    RefreshOutputSize();
    s_current = this;
    const uint8_t white[4] = { 255, 255, 255, 255 };
    // One opaque white texel: multiplied by a vertex colour it gives that colour, which lets Flush
    // send untextured triangles down the textured path.
    m_whiteTexture = CreateTexture(1, 1, white, TextureFilter::Nearest);
    if (!options.fontPath.empty()) {
        m_defaultFont = options.fallbackFontPath.empty() ? Font::Load(options.fontPath)
                                                         : Font::LoadWithFallback(options.fontPath, options.fallbackFontPath);
    }
    return true;
}

// Releases things in order of dependence: queued triangles, then textures and cached pictures,
// then the SDL renderer that made them, and last the surface or window it draws to. Handles that
// are already null are skipped, so it also cleans up after a failed Init and can be called twice.
void Renderer::Shutdown()
{
    if (m_batch) {
        // Emptied first so that a Flush later in the teardown finds no triangles that refer to
        // textures already gone.
        m_batch->vertices.clear();
        m_batch->indices.clear();
        m_batch->texture = nullptr;
    }
    if (m_glyphCache) {
        m_glyphCache->Clear();
    }
    // A fresh, empty cache takes the old one's place, so the renderer can be initialised again.
    m_glyphCache = std::make_unique<GlyphCache>(*this);
    m_whiteTexture.reset();
    ReleaseRectPaths();
    ReleaseStretchPictures();
    for (ShapePicture& shape : m_shapes) {
        for (SDL_Texture* part : shape.rim) {
            if (part) {
                SDL_DestroyTexture(part);
            }
        }
        if (shape.texture) {
            SDL_DestroyTexture(shape.texture);
        }
    }
    m_shapes.clear();
    m_shapeBytes = 0;
    // Textures still held elsewhere outlive this renderer only as invalid shells.
    for (Texture* texture : m_textures) {
        // The owner pointer is cleared too, since a texture held elsewhere may outlive this
        // renderer and must not reach back to it.
        texture->Release();
        texture->m_owner = nullptr;
    }
    m_textures.clear();
    m_defaultFont.reset();
    m_clipStack.clear();
    // Screenshots still waiting are dropped without calling their callbacks.
    m_pendingScreenshots.clear();
    if (m_sdlRenderer) {
        SDL_DestroyRenderer(m_sdlRenderer);
        m_sdlRenderer = nullptr;
    }
    // The surface is freed just below, so the direct copy has to let go of it first.
    m_directCopy->SetOutput(nullptr);
    if (m_surface) {
        SDL_FreeSurface(m_surface);
        m_surface = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_ownsVideo = false;
    }
    m_inFrame = false;
    m_softwareRaster = false;
    m_recording = false;
    m_lastListShown = false;
    m_frameList->Clear();
    m_lastList->Clear();
    if (s_current == this) {
        s_current = nullptr;
    }
}

// Reads the real output size and passes it on to the camera and the application. If the query
// fails or gives an empty size, the last good values stay. BeginFrame calls it, so a resized
// window is picked up at the next frame.
void Renderer::RefreshOutputSize()
{
    if (!m_sdlRenderer) {
        return;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_sdlRenderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        return;
    }
    if (w != m_width || h != m_height) {
        m_lastListShown = false;
    }
    m_width = w;
    m_height = h;
    m_pixelRatio = 1;
    if (m_window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        if (ww > 0) {
            // Output pixels per window unit: a 1600-pixel output in an 800-wide window gives 2.
            // Without a window it stays 1.
            m_pixelRatio = float(w) / float(ww);
        }
    }
    Camera::Main().SetScreenSize(m_width, m_height);
    Application::SetScreenSize({ float(m_width), float(m_height) });
}

// Picks one of three ways through the frame: not drawn at all, recorded into the display list for
// EndFrame to play, or cleared and drawn directly. The batch is emptied and leftover clips dropped
// before the choice, so nothing leaks in from the frame before.
void Renderer::BeginFrame(Color clear)
{
    if (!m_sdlRenderer) {
        return;
    }
    RefreshOutputSize();
    // With drawing on request only, a frame is drawn when a screenshot is already waiting as it
    // begins.
    m_drawingFrame = !m_drawOnlyRequested || !m_pendingScreenshots.empty();
    if (!m_clipStack.empty()) {
        Log::Warning("render: clip rectangles left pushed at the end of a frame; dropped");
        m_clipStack.clear();
    }
    m_batch->vertices.clear();
    m_batch->indices.clear();
    m_batch->texture = nullptr;
    m_batch->opaque = true;
    m_drawCalls = 0;
    if (!m_drawingFrame) {
        // The output will not hold the last list after this frame, so it must not be taken as
        // shown.
        m_lastListShown = false;
        m_inFrame = true;
        return;
    }
    m_recording = UsesRectPaths() && m_surface;
    m_frameList->Clear();
    if (m_recording) {
        // Cleared where it is redrawn, at EndFrame.
        m_clearColor = Rgba8::FromColor(clear);
        m_inFrame = true;
        return;
    }
    m_lastListShown = false;
    // The clip stack was emptied above; SDL keeps its own clip, which has to be lifted to match.
    SDL_RenderSetClipRect(m_sdlRenderer, nullptr);
    SDL_SetRenderDrawColor(m_sdlRenderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(m_sdlRenderer);
    m_inFrame = true;
}

// Sends the last batch, plays a recorded frame onto the output and only then serves the waiting
// screenshots, so they show the finished picture. A frame that was not drawn returns early and
// leaves the requests in place, which makes the next BeginFrame draw.
void Renderer::EndFrame()
{
    if (!m_sdlRenderer) {
        return;
    }
    if (!m_drawingFrame) {
        m_batch->vertices.clear();
        m_batch->indices.clear();
        m_inFrame = false;
        return;
    }
    Flush();
    if (m_recording) {
        PlayRecordedFrame();
    }
    if (!m_pendingScreenshots.empty()) {
        // Swapped out first: a callback may ask for the next frame's screenshot.
        std::vector<PendingScreenshot> pending;
        pending.swap(m_pendingScreenshots);
        // Read once and shared by the waiting requests. If the read fails, each callback is told
        // false.
        std::optional<Image> frame = ReadPixels();
        for (auto& shot : pending) {
            const bool ok = frame && frame->SavePng(shot.path);
            if (shot.done) {
                shot.done(ok);
            }
        }
    }
    m_inFrame = false;
}

void Renderer::Present()
{
    if (!m_sdlRenderer) {
        return;
    }
    // Ends a frame the caller left open, so calling EndFrame beforehand is optional.
    if (m_inFrame) {
        EndFrame();
    }
    if (m_window) {
        SDL_RenderPresent(m_sdlRenderer);
    }
    ++m_frameCount;
    // A tenth of the allowance between sweeps: a picture goes at most that much after its time,
    // and the lists are walked a few times a second instead of every frame.
    const int stale = m_options.stalePictureFrames;
    // An allowance of 300 frames sweeps every 30. Below 10 the division gives 0, and the lower
    // bound of 1 avoids a modulo by zero and sweeps on each frame.
    if (stale > 0 && m_frameCount % std::max(1, stale / 10) == 0) {
        DropStalePictures();
    }
    ReleaseIdleScrimLayer();
}

// Intersects the rectangle with the current clip, so a nested clip can shrink the area but not
// widen it. Rectangles that do not overlap give a clip of zero size, under which Flush discards
// what is queued. Each push needs its own PopClipRect.
void Renderer::PushClipRect(const Rect& worldRect)
{
    Rect clip = worldRect;
    if (clip.width < 0) {
        // Turns a negative size into the same area with a positive one: x 100 with width -30
        // becomes x 70 with width 30.
        clip.x += clip.width;
        clip.width = -clip.width;
    }
    if (clip.height < 0) {
        clip.y += clip.height;
        clip.height = -clip.height;
    }
    const Rect current = GetClipRect();
    const float x0 = std::max(clip.XMin(), current.XMin());
    const float y0 = std::max(clip.YMin(), current.YMin());
    const float x1 = std::min(clip.XMax(), current.XMax());
    const float y1 = std::min(clip.YMax(), current.YMax());
    // Triangles already queued belong to the old clip and must go out before it changes.
    Flush();
    m_clipStack.push_back({ x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0) });
    ApplyClip();
}

void Renderer::PopClipRect()
{
    if (m_clipStack.empty()) {
        Log::Warning("render: PopClipRect without a matching push");
        return;
    }
    Flush();
    m_clipStack.pop_back();
    ApplyClip();
}

Rect Renderer::GetClipRect() const
{
    if (m_clipStack.empty()) {
        return { 0, 0, float(m_width), float(m_height) };
    }
    return m_clipStack.back();
}

void Renderer::ApplyClip()
{
    if (!m_sdlRenderer) {
        return;
    }
    if (m_clipStack.empty()) {
        SDL_RenderSetClipRect(m_sdlRenderer, nullptr);
        return;
    }
    const Rect& c = m_clipStack.back();
    // Edges are rounded rather than the width, so neighbouring clips that share an edge meet
    // without a gap: 10.4 to 20.6 becomes 10 to 21.
    const int x0 = int(std::lround(c.XMin()));
    const int x1 = int(std::lround(c.XMax()));
    const int y0 = int(std::lround(c.YMin()));
    const int y1 = int(std::lround(c.YMax()));
    // SDL measures from the top: in an output 600 high, a clip from y 100 to 150 starts at row
    // 450.
    SDL_Rect r { x0, m_height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0) };
    SDL_RenderSetClipRect(m_sdlRenderer, &r);
}

// Sends the queued triangles as one geometry call and empties the batch. The texture stays set, so
// later shapes using it can go on without a change. With nothing queued, or no renderer, it only
// clears.
void Renderer::Flush()
{
    Batch& b = *m_batch;
    if (b.indices.empty() || !m_sdlRenderer) {
        b.vertices.clear();
        b.indices.clear();
        b.opaque = true;
        return;
    }
    // A clip under half a pixel wide or high shows nothing, so the batch is dropped without a
    // call.
    const bool clippedAway = !m_clipStack.empty() && (m_clipStack.back().width < 0.5f || m_clipStack.back().height < 0.5f);
    if (!clippedAway) {
        SDL_Texture* texture = b.texture;
        bool unblended = false;
        if (!texture && UsesRectPaths()) {
            // Untextured triangles blend through a scratch surface each; opaque ones need no blending
            // and the others blend in place on the white texel (every untextured vertex has uv 0, 0).
            unblended = b.opaque;
            if (!unblended && m_whiteTexture) {
                texture = m_whiteTexture->GetHandle();
            }
        }
        uint64_t version = 0;
        if (texture) {
            // When the white texel was substituted above, the batch's own version belongs to no
            // texture, so the white texture's is passed instead.
            version = texture == m_batch->texture ? m_batch->version : m_whiteTexture->GetVersion();
        }
        OutputGeometry(texture, version, unblended, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                       int(b.indices.size()));
        ++m_drawCalls;
    }
    b.vertices.clear();
    b.indices.clear();
    b.opaque = true;
}

// Has to come before a shape's vertices are pushed, because a change flushes the batch. Null means
// untextured. The version is compared as well as the handle, so triangles queued for one version
// of a texture are not mixed with those for another.
void Renderer::UseTexture(const Texture* texture)
{
    SDL_Texture* handle = texture ? texture->GetHandle() : nullptr;
    const uint64_t version = texture ? texture->GetVersion() : 0;
    if (handle != m_batch->texture || version != m_batch->version) {
        Flush();
        m_batch->texture = handle;
        m_batch->version = version;
    }
}

// Call before pushing a shape's vertices, never between them: a flush here would make indices
// already handed out wrong. A shape larger than the limit is not split; it goes out whole in its
// own batch.
void Renderer::Reserve(int vertices, int indices)
{
    (void)indices;
    // A recorded frame keeps each shape its own call: a batch's bounds span everything in it, so one
    // moving particle in a batch across the screen would make the whole screen dirty.
    if (m_batch->vertices.size() + size_t(vertices) > MAX_BATCH_VERTICES || (IsRecording() && UsesRectPaths() && !m_batch->vertices.empty())) {
        Flush();
    }
}

// Converts to SDL's top-down position and answers the vertex's index for PushTriangle, valid until
// the next flush. In an output 600 high with no picture origin, world y 100 becomes 500.
int Renderer::PushVertex(Vector2 world, Color color, Vector2 uv)
{
    SDL_Vertex v;
    v.position = { world.x - m_pictureOrigin.x, float(m_height) - (world.y - m_pictureOrigin.y) };
    if (m_softwareRaster) {
        // The software rasteriser truncates positions to whole pixels, and draws some quads as
        // rectangles with their own rounding; rounding here first keeps the two in agreement (and
        // centred rather than pulled towards the origin).
        v.position = { std::floor(v.position.x + 0.5f), std::floor(v.position.y + 0.5f) };
    }
    v.color = { ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a) };
    v.tex_coord = { uv.x, uv.y };
    // A single vertex below full alpha makes the whole batch count as translucent until it is
    // flushed.
    m_batch->opaque = m_batch->opaque && v.color.a == 255;
    m_batch->vertices.push_back(v);
    return int(m_batch->vertices.size()) - 1;
}

void Renderer::PushTriangle(int a, int b, int c)
{
    auto& idx = m_batch->indices;
    idx.push_back(a);
    idx.push_back(b);
    idx.push_back(c);
}

// Must run while the texture's handle is still valid, since triangles queued with it are drawn
// here first. The handle is then cleared from the batch, so a later texture given the same address
// is not mistaken for it.
void Renderer::Unregister(Texture* texture)
{
    BeforeTextureChange(texture->GetHandle());
    if (m_batch->texture == texture->GetHandle() && texture->GetHandle()) {
        Flush();
        m_batch->texture = nullptr;
    }
    auto it = std::find(m_textures.begin(), m_textures.end(), texture);
    if (it != m_textures.end()) {
        *it = m_textures.back();
        // The last entry has filled the gap, so removal is cheap but the list keeps no order.
        m_textures.pop_back();
    }
}

std::optional<Image> Renderer::ReadPixels()
{
    return ReadPixels(Rect { 0, 0, float(m_width), float(m_height) });
}

// Copies part of the output into an image whose row 0 is the top row. Partly covered pixels are
// included: 1.2 to 3.1 reads pixels 1 to 3. The region is cut to the output, and one with nothing
// left inside gives no image.
std::optional<Image> Renderer::ReadPixels(const Rect& worldRegion)
{
    if (!m_sdlRenderer) {
        return std::nullopt;
    }
    Flush();
    if (m_recording) {
        ResolveFrame(); // asked for mid-frame: what was drawn so far must be on the output
    }
    const int x0 = std::clamp(int(std::floor(worldRegion.XMin())), 0, m_width);
    const int x1 = std::clamp(int(std::ceil(worldRegion.XMax())), 0, m_width);
    const int y0 = std::clamp(int(std::floor(worldRegion.YMin())), 0, m_height);
    const int y1 = std::clamp(int(std::ceil(worldRegion.YMax())), 0, m_height);
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    Image image(x1 - x0, y1 - y0);
    // Read-back ignores the clip, but some drivers honour it; read with none set.
    if (!m_clipStack.empty()) {
        SDL_RenderSetClipRect(m_sdlRenderer, nullptr);
    }
    SDL_Rect r { x0, m_height - y1, x1 - x0, y1 - y0 };
    // RGBA32 names the byte order in memory on any machine, and a pitch of width * 4 matches
    // Image's tightly packed rows.
    const int rc = SDL_RenderReadPixels(m_sdlRenderer, &r, SDL_PIXELFORMAT_RGBA32, image.GetPixels().data(), image.GetWidth() * 4);
    // Restored before the result is checked, so a failed read does not leave later drawing
    // unclipped.
    ApplyClip();
    if (rc != 0) {
        Log::Error(std::string("render: cannot read the frame back: ") + SDL_GetError());
        return std::nullopt;
    }
    return image;
}

// Here y counts up from the bottom row. Each call flushes and reads back from the renderer, so for
// many pixels one ReadPixels is far cheaper.
std::optional<Rgba8> Renderer::ReadPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return std::nullopt;
    }
    std::optional<Image> one = ReadPixels(Rect { float(x), float(y), 1, 1 });
    if (!one) {
        return std::nullopt;
    }
    return one->GetPixel(0, 0);
}

// Saves what has been drawn up to this moment, even in the middle of a frame; RequestScreenshot
// waits for the finished one.
bool Renderer::SavePng(const std::string& path)
{
    std::optional<Image> frame = ReadPixels();
    return frame && frame->SavePng(path);
}

// Only queues the request. EndFrame of a drawn frame writes the file and then calls done, if there
// is one, with the outcome.
void Renderer::RequestScreenshot(std::string path, std::function<void(bool)> done)
{
    m_pendingScreenshots.push_back({ std::move(path), std::move(done) });
}
