#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/GlyphCache.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Affine2D.h"
#include "platform/runtime/Vector.h"

class DisplayList;
class DirectCopy;
class ScrimLayer;
class Font;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;
struct SDL_Renderer;

struct RendererOptions {
    bool headless { false };    // offscreen surface, no window
    int width { 540 };          // window size in points, or the offscreen surface in pixels
    int height { 960 };
    std::string title { "Frandle" };
    bool vsync { true };
    bool resizable { true };
    bool highDpi { true };
    // The default font (DejaVu Sans from the asset folder); empty = none, load fonts yourself.
    std::string fontPath;
    // Drawn with when fontPath is missing or broken, so text never silently disappears; empty = none.
    std::string fallbackFontPath;
    // Draws every primitive as batched triangles, without the software rasteriser's rectangle
    // paths and cached pictures: the picture those must reproduce, for tests to compare against.
    bool referencePath { false };
    // Bytes of rounded-shape pictures kept at once, counted over each picture's whole extent; the
    // least recently drawn half goes when a new one would pass it. About twice what the game's
    // busiest screen draws in one frame. (A plain middle is kept as one texel: see ShapePicture.)
    size_t shapePictureBytes { size_t(3) << 20 };
    // Frames a shape's or a stretch's picture may go undrawn before its pixels are let go (it is
    // painted again if it comes back); 0 keeps them until a budget needs the room. The budgets are
    // seldom reached, so without this the pictures of a page closed long ago stay resident under
    // every later peak. Ten seconds at 60 frames a second: a page away that long is seldom back at once.
    int stalePictureFrames { 600 };
};

// The one drawing path for a window and for headless runs. Every primitive is built as triangles
// and drawn with the same geometry call, batched per texture and clip rectangle, so what a test
// reads back offscreen is what a window shows. On the software rasteriser, which spends most of a
// frame re-interpolating and blending triangles, axis-aligned quads take its rectangle paths
// instead (opaque fills unblended, textured quads copied, gradients drawn once into a cached
// picture); the pixels stay those of the triangles (see RendererOptions::referencePath).
//
// Drawing offscreen on the software rasteriser is retained: a frame's output calls are recorded
// (DisplayList) and played at EndFrame only where they differ from the last frame's, so a frame
// where nothing changed leaves the last one in place and one where a few things moved redraws
// their rectangles. Callers draw every frame in full as before; nothing of this shows to them.
//
// Coordinates: callers pass "world" pixels with the origin at the LOWER-left of the output and y
// growing upwards (the renderer flips to the top-left convention internally). Every primitive takes
// an Affine2D mapping its local points to world pixels, so rotated and scaled elements draw right.
// Drawing happens between BeginFrame and EndFrame; reads (ReadPixels, SavePng) are valid until
// Present.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The most recently initialised renderer that is still alive, or nullptr.
    static Renderer* I();

    // Opens the window (or the offscreen surface). False (and a log line) when SDL cannot.
    bool Init(const RendererOptions& options);
    void Shutdown();
    bool IsInitialised() const { return m_sdlRenderer != nullptr; }
    bool IsHeadless() const { return m_options.headless; }
    // See RendererOptions::referencePath; takes effect from the next primitive.
    void SetReferencePath(bool on);

    // Output size in pixels (the drawable size on high-DPI screens), refreshed at BeginFrame.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Pixels per window point (2 on a typical high-DPI screen); pointer positions from window
    // events are multiplied by it to reach world pixels.
    float GetPixelRatio() const { return m_pixelRatio; }

    void BeginFrame(Color clear = Color::Black());
    // Draws everything queued; the frame can be read back afterwards.
    void EndFrame();
    // Shows the frame in the window (headless: keeps it for read-back until the next BeginFrame).
    void Present();
    int GetFrameCount() const { return m_frameCount; }
    // Fast-forward: frames are drawn only when a screenshot of them is asked for; the others are
    // begun and ended without touching a pixel (callers check IsDrawingFrame and skip drawing).
    void SetDrawOnlyRequestedFrames(bool on) { m_drawOnlyRequested = on; }
    bool IsDrawingFrame() const { return m_drawingFrame; }

    // Clipping in world pixels; each push intersects with the current clip.
    void PushClipRect(const Rect& worldRect);
    void PopClipRect();
    // The current clip, or the whole output when none is pushed.
    Rect GetClipRect() const;
    int GetClipDepth() const { return int(m_clipStack.size()); }

    // --- Shapes (local coordinates mapped by `transform`) ---
    void FillRect(const Rect& rect, Color color, const Affine2D& transform = { });
    void FillRect(const Rect& rect, const QuadColors& colors, const Affine2D& transform = { });
    // Any quadrilateral, corners in the order bottom-left, bottom-right, top-right, top-left.
    void FillQuad(const Vector2 (&corners)[4], const QuadColors& colors, const Affine2D& transform = { });
    void DrawRoundedRect(const Rect& rect, const RoundedRectStyle& style, Color fill, const Affine2D& transform = { });
    void DrawRoundedRect(const Rect& rect, const RoundedRectStyle& style, const QuadColors& fill, const Affine2D& transform = { });
    // Only the shadow a rounded rectangle with this radius would cast.
    void DrawShadow(const Rect& rect, float radius, const Shadow& shadow, const Affine2D& transform = { });
    void FillCircle(Vector2 center, float radius, Color color, const Affine2D& transform = { });
    // A ring (or an arc of one) centred on `radius`, `thickness` wide; angles in degrees, 0 = +x, counter-clockwise.
    void DrawRing(Vector2 center, float radius, float thickness, Color color, const Affine2D& transform = { },
                  float startDegrees = 0, float sweepDegrees = 360);
    void DrawLine(Vector2 from, Vector2 to, float width, Color color, const Affine2D& transform = { },
                  LineCap cap = LineCap::Butt);
    // A connected line with mitred joins; `closed` joins the last point to the first.
    void DrawPolyline(std::span<const Vector2> points, float width, Color color, const Affine2D& transform = { },
                      bool closed = false);
    // A convex polygon, points in either winding order.
    void FillPolygon(std::span<const Vector2> points, Color color, const Affine2D& transform = { });
    void FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color color, const Affine2D& transform = { });

    // --- Textures ---
    // RGBA bytes, rows top first; nullptr (and a log line) on failure.
    std::shared_ptr<Texture> CreateTexture(int width, int height, std::span<const uint8_t> rgba,
                                           TextureFilter filter = TextureFilter::Linear);
    std::shared_ptr<Texture> CreateTexture(const Image& image, TextureFilter filter = TextureFilter::Linear);
    std::shared_ptr<Texture> CreateTexture(SDL_Surface* surface, TextureFilter filter = TextureFilter::Linear);
    std::shared_ptr<Texture> LoadTexture(const std::string& path, TextureFilter filter = TextureFilter::Linear);
    // Fully transparent, cleared a band of rows at a time rather than from a whole-size copy.
    std::shared_ptr<Texture> CreateBlankTexture(int width, int height, TextureFilter filter = TextureFilter::Linear);

    void DrawTexture(const Texture& texture, const Rect& rect, const UvRect& uv = { }, Color tint = Color::White(),
                     const Affine2D& transform = { });
    // Nine-slice: the border (texture pixels × borderScale local units) keeps its size, the middle stretches.
    void DrawNineSlice(const Texture& texture, const Rect& rect, const UvRect& uv, const SliceBorder& border,
                       Color tint = Color::White(), const Affine2D& transform = { }, float borderScale = 1);
    // Simple sprites stretch; sprites with a border draw nine-sliced.
    void DrawSprite(const Sprite& sprite, const Rect& rect, Color tint = Color::White(), const Affine2D& transform = { },
                    float borderScale = 1);
    // Raw triangles (indices into vertices), optionally textured.
    void DrawMesh(std::span<const Vertex2D> vertices, std::span<const int> indices, const Texture* texture = nullptr,
                  const Affine2D& transform = { });

    // --- Text ---
    // Draws a UTF-8 run with its pen starting at `baselineOrigin` (local), laid out exactly as
    // Font::MeasureRun measures it. Glyphs are rasterised at the final pixel size (pixelSize times
    // the transform's scale) so text stays crisp. Returns the run's advance width in local units.
    float DrawTextRun(Font& font, float pixelSize, std::string_view utf8, Vector2 baselineOrigin, Color color,
                      const Affine2D& transform = { });
    // The font given in the options (nullptr when none or it failed to load).
    Font* GetDefaultFont() const { return m_defaultFont.get(); }
    const std::shared_ptr<Font>& GetDefaultFontPtr() const { return m_defaultFont; }
    GlyphCache& GetGlyphCache() { return *m_glyphCache; }
    // Bytes held by rounded-shape pictures now (see RendererOptions::shapePictureBytes).
    size_t ShapePictureBytes() const { return m_shapeBytes; }
    // Bytes held by pictures of stretched textures now.
    size_t StretchPictureBytes() const { return m_stretchBytes; }
    // Rounded-shape pictures painted since Init (a check for tests and benches that they are kept).
    int ShapePicturesPainted() const { return m_shapePicturesPainted; }

    // --- Read-back ---
    // The whole output, or a world-pixel region of it (clipped to the output).
    std::optional<Image> ReadPixels();
    std::optional<Image> ReadPixels(const Rect& worldRegion);
    // One pixel at world (x, y); nullopt outside the output.
    std::optional<Rgba8> ReadPixel(int x, int y);
    bool SavePng(const std::string& path);
    // Asks for a PNG of this frame, written at EndFrame; `done` (if any) hears whether it worked.
    void RequestScreenshot(std::string path, std::function<void(bool)> done = { });

    SDL_Renderer* GetSdlRenderer() const { return m_sdlRenderer; }
    SDL_Window* GetWindow() const { return m_window; }

    // Number of geometry calls issued in the current frame (a batching check for tests and benches).
    int GetDrawCallCount() const { return m_drawCalls; }
    // Whether the last frame was composed from the pixels kept beneath a popup's dim (ScrimLayer).
    bool ComposedOverDim() const { return m_composedOverDim; }
    // Whether the pixels beneath a popup's dim are kept now (let go a few frames after the last popup).
    bool KeepsDimLayer() const;

private:
    friend class Texture;
    friend class GlyphCache;
    struct Batch;

    void RefreshOutputSize();
    void ApplyClip();
    void Flush();
    // Switches the batch to `texture` (nullptr for untextured), flushing when it changes.
    void UseTexture(const Texture* texture);
    // Appends one vertex in world pixels and answers its index in the batch.
    int PushVertex(Vector2 world, Color color, Vector2 uv = { });
    void PushTriangle(int a, int b, int c);
    // A textured quad, corners in world pixels (bottom-left, bottom-right, top-right, top-left).
    void PushTexturedQuad(const Vector2 (&world)[4], const UvRect& uv, Color color, const Texture& texture);
    // How textures made for drawing are created (SDL_TextureAccess).
    int TextureAccess() const;
    void Reserve(int vertices, int indices);
    void Unregister(Texture* texture);

    // --- Output calls, played at once or recorded for retained drawing (RendererRetained.cpp) ---
    bool IsRecording() const { return m_recording && !m_paintingPicture; }
    // The clip in output pixels (top-left origin), or nullptr when none is pushed.
    const SDL_Rect* OutputClip(SDL_Rect& storage) const;
    void OutputGeometry(SDL_Texture* texture, uint64_t version, bool unblended, const SDL_Vertex* vertices, int vertexCount,
                        const int* indices, int indexCount);
    void OutputFill(const SDL_Rect& rect, const Rgba8& color);
    // A stretch standing for textured triangles (DirectCopy::TryStretch), played at once or
    // recorded; false when it cannot be made, to draw the triangles.
    bool OutputStretch(SDL_Texture* texture, uint64_t version, const SDL_Rect& src, const SDL_Rect& dst, const Rgba8& tint);
    void OutputCopy(SDL_Texture* texture, uint64_t version, bool blended, const SDL_Rect* src, const SDL_Rect& dst,
                    const Rgba8& color);
    // Plays what this frame recorded so far, in full, and draws the rest of the frame at once.
    void ResolveFrame();
    // Before a texture's pixels change or it goes away: nothing recorded may sample it later.
    void BeforeTextureChange(SDL_Texture* texture);
    void PlayRecordedFrame();
    // Clears `area` (the whole output when null) and replays the frame's calls [first, end) there.
    void ClearAndReplay(const SDL_Rect* area, size_t first, size_t end);
    // Plays a frame whose call `scrim` dims the whole output, from the layer kept beneath it
    // (ScrimLayer); false when it cannot, to play the frame the usual way.
    bool PlayOverScrim(size_t scrim);
    // The layer dimmed by the scrim into `area`, with the calls after the scrim replayed over it.
    void ComposeOverScrim(const SDL_Rect& area, size_t scrim);
    // Between frames: lets the layer beneath the dim go once no frame has been composed from it
    // for a while. Outside popups it would only add a whole output's worth to every peak.
    void ReleaseIdleScrimLayer();
    uint64_t NextTextureVersion() { return ++m_textureVersions; }

    // --- Rectangle paths of the software rasteriser (RendererRects.cpp) ---
    struct CachedGradient {
        SDL_Texture* texture { nullptr };
        int width { 0 };
        int height { 0 };
        QuadColors colors { };
        int lastUsed { 0 };
        uint64_t version { 0 };
        // The texture's own size: the whole picture, or a strip of it laid side by side (or one
        // above the other) to cover it.
        int tileWidth { 0 };
        int tileHeight { 0 };
    };
    bool UsesRectPaths() const { return m_softwareRaster && !m_options.referencePath; }
    // The output-pixel rectangle (top-left origin) an axis-aligned quad covers once its corners are
    // rounded as PushVertex rounds them; false when the quad is turned, mirrored or empty.
    bool PixelRectOf(const Vector2 (&world)[4], int (&rect)[4]) const;
    // Draws the quad through a rectangle path when it can (answers false to take the triangles).
    bool TryFillRectPath(const Vector2 (&world)[4], const QuadColors& colors);
    bool TryCopyRectPath(const Vector2 (&world)[4], const UvRect& uv, Color tint, const Texture& texture);
    // The texels the texture coordinates span (top-left origin); false when they fall between texels.
    static bool WholeTexels(const UvRect& uv, const Texture& texture, SDL_Rect& texels);
    // The texels the coordinates span stretched over `dst` as the triangles would draw them
    // (DirectCopy); false (nothing drawn) when it cannot, to draw the triangles.
    bool CopyStretchedTexels(const SDL_Rect& dst, const UvRect& uv, Color tint, const Texture& texture);
    // The gradient's picture at this size, drawn with the same triangles once; nullptr when SDL cannot.
    const CachedGradient* GradientPicture(int width, int height, const QuadColors& colors);
    // A picture of the given size made the render target, cleared transparent, to be painted
    // unblended (nullptr, logged as `what`, when SDL cannot make one); EndPicture gives the output back.
    SDL_Texture* BeginPicture(int width, int height, const char* what, SDL_Texture*& previous);
    void EndPicture(SDL_Texture* previous);
    // The painted gradient (the current target) as a strip of a few columns (or rows) when all its
    // columns (or rows) are alike, else the picture itself; the strip's size in tileWidth, tileHeight.
    SDL_Texture* ThinnedGradient(SDL_Texture* picture, int width, int height, int& tileWidth, int& tileHeight);
    void ReleaseRectPaths();

    // --- Stretched textures kept as pictures (RendererStretches.cpp) ---
    struct StretchPicture {
        SDL_Texture* source { nullptr };
        uint64_t sourceVersion { 0 };
        UvRect uv { };
        Color tint { };
        int width { 0 };
        int height { 0 };
        SDL_Texture* picture { nullptr }; // none until the stretch is seen a second time
        int sightings { 0 };
        int lastUsed { 0 };
        uint64_t version { 0 };
    };
    // The texel coordinates the rasteriser gets for `uv` of the texture.
    void RasterUv(const UvRect& uv, const Texture& texture, float& u0, float& u1, float& v0, float& v1) const;
    // Draws an axis-aligned stretched quad from its picture (made on its second sighting), or
    // until then as a stretch of its texels; false to draw it as triangles.
    bool TryStretchPicture(const Vector2 (&world)[4], const UvRect& uv, Color tint, const Texture& texture);
    SDL_Texture* PaintStretchPicture(const Texture& texture, const UvRect& uv, Color tint, int width, int height);
    void EvictStretchPictures();
    void DropStretchPicture(StretchPicture& stretch);
    void ReleaseStretchPictures();

    // --- Rounded shapes kept as pictures (RendererPictures.cpp) ---
    // A rectangle of a picture's texels, rows top first.
    struct TexelRect {
        int x { 0 };
        int y { 0 };
        int w { 0 };
        int h { 0 };
    };
    // Everything that decides a rounded shape's pixels, up to a whole-pixel move.
    static constexpr int SHAPE_KEY_SIZE = 40;
    struct ShapePicture {
        std::array<float, SHAPE_KEY_SIZE> key { };
        size_t hash { 0 };
        SDL_Texture* texture { nullptr }; // none until the shape is seen a second time
        int width { 0 };
        int height { 0 };
        // A picture at rest with an opaque middle (see FinishShapePicture) is kept cut in five: `texture`
        // holds the middle, copied unblended, and `rim` the strips above, below, left and right.
        // A middle of one colour throughout (a plain panel's) is kept as a single texel of it,
        // stretched over the middle: most of a panel's picture is that middle.
        TexelRect opaque { };
        std::array<SDL_Texture*, 4> rim { };
        int sightings { 0 };
        int lastUsed { 0 };
        uint64_t version { 0 };
        // Where the shape's lower-left corner and the picture's were (world pixels) and at what
        // scale, when the picture was painted.
        Vector2 paintedAt { 0, 0 };
        Vector2 paintedCorner { 0, 0 };
        float paintedScale { 1 };
        // Where, at what scale and at what fade (see FadeOf) it was drawn in the last frame it was
        // seen in (seenFrame) and in the one before, a few times over for the look drawn several
        // times (a count past MAX_SIGHTINGS: more than were kept).
        struct Sighting {
            Vector2 at { 0, 0 };
            float scale { 1 };
            float fade { 1 };
            bool operator==(const Sighting&) const = default;
        };
        static constexpr int MAX_SIGHTINGS = 4;
        std::array<Sighting, MAX_SIGHTINGS> seenNow { };
        std::array<Sighting, MAX_SIGHTINGS> seenBefore { };
        int seenNowCount { 0 };
        int seenBeforeCount { 0 };
        int seenFrame { -2 };
    };
    static void WriteShapeKey(ShapePicture& probe, const Rect& r, const Affine2D& transform, Vector2 frac,
                              const RoundedRectStyle& style, const QuadColors& fill);
    // The remembered shape with this key, remembered now if it was not; nullptr when none can be.
    ShapePicture* FindShape(const ShapePicture& probe);
    // Notes this frame's drawing of the look; true when it is a shape that changed since the
    // last frame (drawn there at another place, size or fade, and not drawn where it is now).
    bool SeenChanging(ShapePicture& look, const ShapePicture::Sighting& now);
    // Draws the shape from its picture (made on its second sighting); false to draw it as triangles.
    bool TryDrawShapePicture(const Rect& rect, const RoundedRectStyle& style, const QuadColors& fill,
                             const Affine2D& transform);
    // How faded a shape is (its most opaque colour's alpha); its colours are brought to full
    // opacity in place (in fine steps, faded or not), for the picture to be painted unfaded and
    // copied at the fade.
    static float FadeOf(RoundedRectStyle& style, QuadColors& fill);
    void DrawRoundedTriangles(const Rect& rect, const RoundedRectStyle& style, const QuadColors& fill,
                              const Affine2D& transform);
    // Paints the shape as the triangle path would, moved by -origin (whole world pixels); with
    // `split`, cut into its middle and rim there when it has an opaque middle.
    SDL_Texture* PaintShapePicture(const Rect& rect, const RoundedRectStyle& style, const QuadColors& fill,
                                   const Affine2D& transform, Vector2 origin, int width, int height, ShapePicture* split);
    // Reads the painted picture back (it is the render target) and turns it into the texture kept
    // for the shape, cut as `split` describes when it has an opaque middle; nullptr on failure.
    SDL_Texture* FinishShapePicture(SDL_Texture* picture, int width, int height, ShapePicture* split);
    // Frees a place in the full list of remembered shapes, forgetting first what holds no picture.
    void MakeRoomForShape();
    void EvictShapePictures();
    // Frees the shape's picture (it is painted again when next needed).
    void DropPicture(ShapePicture& shape);
    // Lets go of the shape and stretch pictures not drawn for RendererOptions::stalePictureFrames;
    // run between frames, so no recorded call refers to them.
    void DropStalePictures();

    // Rounded outlines and the rings between them, in local units before the transform.
    void BuildOutline(const Rect& rect, float radius, float expand, int segments, std::vector<Vector2>& out) const;
    void FillOutline(const std::vector<Vector2>& outline, Vector2 center, const Rect& colorRect,
                     const QuadColors& colors, float alpha, const Affine2D& transform);
    // The inside of a BuildOutline outline as a centre cross and four corner fans, so no triangle
    // covers much more than its own pixels.
    void FillRounded(const Rect& rect, float radius, float expand, int segments, const QuadColors& colors, float alpha,
                     const Affine2D& transform);
    // Soft edges and rings: many thin triangles, drawn on the white texture by the software rasteriser.
    void UseStripTexture();
    void StripBetween(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer, const Rect& colorRect,
                      const QuadColors& innerColors, float innerAlpha, const QuadColors& outerColors, float outerAlpha,
                      const Affine2D& transform, bool closed = true);
    int CornerSegments(float radius, const Affine2D& transform) const;
    // A convex polygon already in world pixels, with its soft edge `inset` inside and `outset` outside.
    void FillConvexWorld(std::vector<Vector2>& world, Color color, float inset, float outset);

    RendererOptions m_options { };
    SDL_Window* m_window { nullptr };
    SDL_Surface* m_surface { nullptr };
    SDL_Renderer* m_sdlRenderer { nullptr };
    int m_width { 0 };
    int m_height { 0 };
    float m_pixelRatio { 1 };
    int m_frameCount { 0 };
    int m_drawCalls { 0 };
    bool m_inFrame { false };
    bool m_drawOnlyRequested { false };
    bool m_drawingFrame { true };
    bool m_ownsVideo { false };
    // Drawing on the software rasteriser, which truncates positions, maps a triangle's texels
    // edge-inclusive (dropping the last texel row and column) and blends untextured triangles
    // through scratch surfaces; PushVertex, PushTexturedQuad and UseStripTexture compensate.
    bool m_softwareRaster { false };
    std::vector<Rect> m_clipStack;
    std::vector<Texture*> m_textures;
    std::unique_ptr<Batch> m_batch;
    std::unique_ptr<GlyphCache> m_glyphCache;
    std::shared_ptr<Font> m_defaultFont;
    // One white texel for the thin strips of soft edges (see UseStripTexture).
    std::shared_ptr<Texture> m_whiteTexture;
    struct PendingScreenshot {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<PendingScreenshot> m_pendingScreenshots;
    // Scratch outlines reused by every rounded shape, so steady-state drawing does not allocate.
    std::vector<Vector2> m_outlineA;
    std::vector<Vector2> m_outlineB;
    std::vector<Vector2> m_outlineC;
    std::vector<Vector2> m_outlineD;
    std::vector<Vector2> m_outlineE;
    std::vector<CachedGradient> m_gradients;
    std::vector<ShapePicture> m_shapes;
    std::vector<StretchPicture> m_stretches;
    size_t m_stretchBytes { 0 };
    // Subtracted from every vertex while a picture is painted.
    Vector2 m_pictureOrigin { 0, 0 };
    size_t m_shapeBytes { 0 };
    int m_shapePicturesPainted { 0 };
    std::vector<int> m_shapeAges;
    // Retained drawing: this frame's calls and the last frame's, whose pixels the output holds.
    std::unique_ptr<DisplayList> m_frameList;
    std::unique_ptr<DisplayList> m_lastList;
    bool m_recording { false };
    bool m_lastListShown { false };
    std::unique_ptr<ScrimLayer> m_scrimLayer;
    std::unique_ptr<DirectCopy> m_directCopy;
    bool m_composedOverDim { false };
    int m_scrimUsedFrame { 0 }; // the last frame composed from the layer

    // The scrim's call in the last list, while the layer beneath it is kept.
    size_t m_lastScrim { 0 };
    bool m_paintingPicture { false };
    Rgba8 m_clearColor { };
    uint64_t m_textureVersions { 0 };
};
