/*
 * Draws known shapes through the renderer and reads single pixels back to see where they landed
 * and in what colour. The fixture begins a black frame; a test draws, calls Frame, which ends the
 * frame and keeps a copy, and samples that copy with At in world coordinates, y up. Later tests
 * make their own renderers to cover lifetime, a real window, and the pictures kept of rounded
 * shapes and stretched textures. Those compare what is drawn from pictures with a second renderer
 * on the reference path, or count how often pictures are painted and how many bytes they hold.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/Log.h"
#include "tests/platform/render/RenderFixture.h"

namespace {
// Near compares red, green and blue only, so the alpha of these colours plays no part in the
// checks made with it.
constexpr Rgba8 RED { 255, 0, 0, 255 };
constexpr Rgba8 GREEN { 0, 255, 0, 255 };
constexpr Rgba8 BLUE { 0, 0, 255, 255 };
constexpr Rgba8 WHITE { 255, 255, 255, 255 };
constexpr Rgba8 BLACK { 0, 0, 0, 255 };
} // namespace

using RendererTest = RenderFixture;

// A rectangle is x, y, width and height, with its right and upper ends left out: 50 + 40 = 90, so
// column 89 is the last one filled, and row 69 likewise.
TEST_F(RendererTest, FilledQuadCoversExactlyItsPixels)
{
    renderer.FillRect({ 50, 40, 40, 30 }, Color { 1, 0, 0, 1 });
    Frame();
    EXPECT_TRUE(Near(At(70, 55), RED));
    EXPECT_TRUE(Near(At(50, 40), RED));
    EXPECT_TRUE(Near(At(89, 69), RED));
    // One point just outside each side, then the far corner of the image.
    for (auto [x, y] : std::vector<std::pair<int, int>> { { 49, 55 }, { 90, 55 }, { 70, 39 }, { 70, 70 }, { 0, 0 } }) {
        EXPECT_TRUE(Near(At(x, y), BLACK)) << x << "," << y;
    }
}

TEST_F(RendererTest, WorldOriginIsTheLowerLeftOfTheImage)
{
    // World rows 0 to 9 are image rows 150 to 159, so HEIGHT - 5 = 155 falls inside the quad.
    renderer.FillRect({ 0, 0, 10, 10 }, Color { 1, 0, 0, 1 });
    const Image& image = Frame();
    // Row 0 of the image is its top row: the quad must sit in the last rows.
    EXPECT_TRUE(Near(image.GetPixel(5, HEIGHT - 5), RED));
    EXPECT_TRUE(Near(image.GetPixel(5, 5), BLACK));
}

TEST_F(RendererTest, RoundedRectLeavesItsCornersClear)
{
    RoundedRectStyle style;
    style.radius = 20;
    renderer.DrawRoundedRect({ 40, 40, 100, 80 }, style, Color::White());
    Frame();
    // The lower left arc is centred on (60, 60). The middle of pixel (44, 44) is 15.5 away on both
    // axes, 21.9 in all and beyond the radius of 20, while (50, 50) is 13.4 away and must be
    // filled.
    for (auto [x, y] : std::vector<std::pair<int, int>> { { 40, 40 }, { 41, 41 }, { 139, 40 }, { 139, 119 }, { 40, 119 }, { 44, 44 } }) {
        EXPECT_TRUE(Near(At(x, y), BLACK)) << "corner " << x << "," << y;
    }
    // Straight edges and the middle are filled right up to the edge.
    for (auto [x, y] : std::vector<std::pair<int, int>> { { 90, 80 }, { 41, 80 }, { 138, 80 }, { 90, 41 }, { 90, 118 }, { 50, 50 } }) {
        // The wide tolerance allows for softened pixels next to the edge.
        EXPECT_TRUE(Near(At(x, y), WHITE, 40)) << "inside " << x << "," << y;
    }
}

TEST_F(RendererTest, RoundedRectBorderAndShadow)
{
    RoundedRectStyle style;
    style.radius = 10;
    style.borderWidth = 6;
    style.borderColor = Color { 0, 0, 1, 1 };
    style.hasShadow = true;
    // The offset moves the shadow from rows 60 to 120 down to rows 48 to 108. Rows 55 and 50
    // therefore lie where its lower edge fades out below the shape, row 30 is 18 pixels past that
    // edge, and row 125 is above both shape and shadow.
    style.shadow = { { 0, -12 }, 10, 0, Color { 1, 0, 0, 1 } };
    renderer.DrawRoundedRect({ 50, 60, 100, 60 }, style, Color::White());
    Frame();
    EXPECT_TRUE(Near(At(100, 90), WHITE));
    // The border lies inside the rectangle: columns 50 to 56 on the left and rows 114 to 120 at
    // the top.
    EXPECT_TRUE(Near(At(53, 90), BLUE, 10)) << "border on the left edge";
    EXPECT_TRUE(Near(At(100, 117), BLUE, 10)) << "border on the top edge";
    // The shadow shows below the shape, fading with distance, and nowhere far away.
    const Rgba8 near = At(100, 55), further = At(100, 50), far = At(100, 30);
    EXPECT_GT(near.r, 100);
    EXPECT_LT(further.r, near.r);
    EXPECT_TRUE(Near(far, BLACK));
    EXPECT_TRUE(Near(At(100, 125), BLACK)) << "the shadow falls downwards only";
}

TEST_F(RendererTest, AlphaBlendsOverWhatIsBelow)
{
    renderer.FillRect({ 0, 0, WIDTH, HEIGHT }, Color { 0, 0, 1, 1 });
    renderer.FillRect({ 20, 20, 50, 50 }, Color { 1, 0, 0, 0.5f });
    renderer.FillRect({ 100, 20, 50, 50 }, Color { 1, 0, 0, 0 });
    Frame();
    // Half of the red and half of the blue below it; the tolerance of 3 covers rounding in the
    // blend.
    EXPECT_TRUE(Near(At(40, 40), Rgba8 { 128, 0, 127, 255 }, 3));
    EXPECT_TRUE(Near(At(120, 40), BLUE)) << "fully transparent draws nothing";
}

TEST_F(RendererTest, ClipRectanglesCutAndNest)
{
    renderer.PushClipRect({ 60, 60, 40, 40 });
    renderer.FillRect({ 0, 0, WIDTH, HEIGHT }, Color { 0, 1, 0, 1 });
    renderer.PushClipRect({ 80, 0, 100, 70 });
    // A pushed clip is cut by the one before it: x from 80 to 100 and y from 60 to 70 are what
    // both have in common.
    EXPECT_EQ(renderer.GetClipRect(), (Rect { 80, 60, 20, 10 }));
    renderer.FillRect({ 0, 0, WIDTH, HEIGHT }, Color { 1, 0, 0, 1 });
    renderer.PopClipRect();
    renderer.PopClipRect();
    EXPECT_EQ(renderer.GetClipDepth(), 0);
    renderer.FillRect({ 0, 0, 10, 10 }, Color { 0, 0, 1, 1 });
    Frame();
    EXPECT_TRUE(Near(At(70, 90), GREEN));
    EXPECT_TRUE(Near(At(90, 65), RED));
    EXPECT_TRUE(Near(At(70, 65), GREEN));
    // Column 59 is one pixel left of the outer clip; column 100 and row 100 are its first ones
    // outside on the right and at the top.
    EXPECT_TRUE(Near(At(59, 80), BLACK));
    EXPECT_TRUE(Near(At(100, 80), BLACK));
    EXPECT_TRUE(Near(At(80, 100), BLACK));
    EXPECT_TRUE(Near(At(5, 5), BLUE)) << "popping the last clip draws everywhere again";
}

TEST_F(RendererTest, EmptyClipDrawsNothingAndStrayPopIsHarmless)
{
    Log::Capture log;
    // A pop with nothing pushed must be reported and leave the stack usable for the pushes that
    // follow.
    renderer.PopClipRect();
    EXPECT_TRUE(log.Contains("PopClipRect"));
    renderer.PushClipRect({ 10, 10, 20, 20 });
    // The two clips have no pixel in common. Their empty intersection has to mean that nothing is
    // drawn; taken for no clip at all, it would let the white fill cover the frame.
    renderer.PushClipRect({ 100, 100, 20, 20 });
    renderer.FillRect({ 0, 0, WIDTH, HEIGHT }, Color::White());
    renderer.PopClipRect();
    renderer.PopClipRect();
    Frame();
    EXPECT_TRUE(Near(At(15, 15), BLACK));
    EXPECT_TRUE(Near(At(110, 110), BLACK));
}

TEST_F(RendererTest, RotatedTransformTurnsTheShape)
{
    // A horizontal bar turned by 90 degrees about (100, 80) stands upright.
    const Affine2D t = Affine2D::Translation(100, 80) * Affine2D::Rotation(90);
    // The right-hand matrix acts first: the bar turns about the origin, its own centre, and then
    // moves to (100, 80). It ends up on columns 96 to 104 and rows 40 to 120. In the other order
    // the translation would be turned as well.
    renderer.FillRect({ -40, -4, 80, 8 }, Color::White(), t);
    Frame();
    EXPECT_TRUE(Near(At(100, 115), WHITE));
    EXPECT_TRUE(Near(At(100, 45), WHITE));
    EXPECT_TRUE(Near(At(130, 80), BLACK));
    EXPECT_TRUE(Near(At(70, 80), BLACK));
}

TEST_F(RendererTest, ScaledTransformScalesRoundedShapes)
{
    RoundedRectStyle style;
    style.radius = 5;
    // Scaled by 5 and then moved, the shape covers x from 20 to 120 and y from 20 to 70 with a
    // radius of 25. At a radius left at 5 the curve would still reach pixel (21, 21), so black
    // there shows that the radius grew too.
    renderer.DrawRoundedRect({ 0, 0, 20, 10 }, style, Color::White(), Affine2D::Translation(20, 20) * Affine2D::Scale(5, 5));
    Frame();
    EXPECT_TRUE(Near(At(70, 45), WHITE));
    EXPECT_TRUE(Near(At(115, 45), WHITE));
    EXPECT_TRUE(Near(At(21, 21), BLACK)) << "the corner is rounded at the scaled radius";
    EXPECT_TRUE(Near(At(125, 45), BLACK));
}

TEST_F(RendererTest, CornerColoursMakeAGradient)
{
    // The first colour is the lower one. The middle of row 2 is 2.5 / 160 of the way up, a grey of
    // about 4, and row 158 comes to about 253.
    renderer.FillRect({ 0, 0, WIDTH, HEIGHT }, QuadColors::Vertical(Color::Black(), Color::White()));
    Frame();
    EXPECT_LT(At(100, 2).r, 10);
    EXPECT_GT(At(100, HEIGHT - 2).r, 245);
    EXPECT_NEAR(At(100, HEIGHT / 2).r, 128, 6);
}

TEST_F(RendererTest, CirclesRingsLinesAndPolygons)
{
    renderer.FillCircle({ 40, 40 }, 20, Color::White());
    // The ring's band lies across its radius rather than inside it: pixel (150, 40) has its middle
    // 20.5 from the centre and must still be white.
    renderer.DrawRing({ 130, 40 }, 20, 6, Color::White());
    // A width of 6 reaches 3 to either side of y = 120, so row 125 stays black.
    renderer.DrawLine({ 10, 120 }, { 190, 120 }, 6, Color::White());
    const Vector2 triangle[3] = { { 120, 80 }, { 190, 80 }, { 155, 110 } };
    renderer.FillPolygon(triangle, Color::White());
    Frame();
    EXPECT_TRUE(Near(At(40, 40), WHITE));
    EXPECT_TRUE(Near(At(40, 58), WHITE));
    // Both axes are 16.5 off the centre, 23.3 in all, which is more than the radius of 20.
    EXPECT_TRUE(Near(At(23, 23), BLACK)) << "outside the circle in its box's corner";
    EXPECT_TRUE(Near(At(130, 40), BLACK)) << "the ring's hole";
    EXPECT_TRUE(Near(At(150, 40), WHITE));
    EXPECT_TRUE(Near(At(100, 120), WHITE));
    EXPECT_TRUE(Near(At(100, 125), BLACK));
    EXPECT_TRUE(Near(At(155, 90), WHITE));
    // Within the triangle's bounding box, but at this height its left side has already moved in to
    // about x = 150.
    EXPECT_TRUE(Near(At(125, 105), BLACK));
}

TEST_F(RendererTest, TexturesSampleRowsTopFirstWithTintAndUv)
{
    // 2 x 2: red, green on the top row; blue, white below.
    const std::vector<uint8_t> px { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255 };
    // Nearest filtering keeps each texel a flat block of 50 pixels, so the middle of a quarter
    // shows one pure colour.
    auto texture = renderer.CreateTexture(2, 2, px, TextureFilter::Nearest);
    ASSERT_NE(texture, nullptr);
    renderer.DrawTexture(*texture, { 0, 0, 100, 100 });
    // The arguments are x, y, width and height in texels and then the texture's size, with y
    // counted from the top row: (1, 0) picks green and (1, 1) white.
    renderer.DrawTexture(*texture, { 110, 0, 40, 40 }, UvRect::FromPixels(1, 0, 1, 1, 2, 2));
    renderer.DrawTexture(*texture, { 110, 50, 40, 40 }, UvRect::FromPixels(1, 1, 1, 1, 2, 2), Color { 1, 0, 0, 1 });
    Frame();
    EXPECT_TRUE(Near(At(25, 75), RED));
    EXPECT_TRUE(Near(At(75, 75), GREEN));
    EXPECT_TRUE(Near(At(25, 25), BLUE));
    EXPECT_TRUE(Near(At(75, 25), WHITE));
    EXPECT_TRUE(Near(At(130, 20), GREEN)) << "a UV sub-rectangle";
    EXPECT_TRUE(Near(At(130, 70), RED)) << "white tinted red";
}

TEST_F(RendererTest, EveryTexelLandsWhereItBelongs)
{
    // One row of eight distinct texels drawn at 1x, 2x and 3x: pixel i shows texel i / scale,
    // none dropped or doubled (the software rasteriser would lose the last one uncorrected).
    Image strip(8, 1);
    // Steps of 30 keep neighbouring texels clearly apart, and the last one, 7 * 30 = 210, still
    // fits into a byte.
    for (int x = 0; x < 8; ++x) {
        strip.SetPixel(x, 0, Rgba8 { uint8_t(x * 30), 0, 0, 255 });
    }
    auto texture = renderer.CreateTexture(strip, TextureFilter::Nearest);
    ASSERT_NE(texture, nullptr);
    for (int scale = 1; scale <= 3; ++scale) {
        // The strips start at rows 20, 40 and 60 and are 5 high, so they do not touch each other.
        renderer.DrawTexture(*texture, { 10, float(scale * 20), float(8 * scale), 5 });
    }
    Frame();
    for (int scale = 1; scale <= 3; ++scale) {
        for (int i = 0; i < 8 * scale; ++i) {
            // Whole-number division gives the texel: at scale 3 pixel 7 shows texel 7 / 3 = 2 with
            // a red of 60. The comparison is exact because nearest sampling must not mix two
            // texels.
            EXPECT_EQ(At(10 + i, scale * 20 + 2).r, (i / scale) * 30) << "scale " << scale << " pixel " << i;
        }
        EXPECT_EQ(At(10 + 8 * scale, scale * 20 + 2).r, 0) << "nothing past the edge";
    }
}

TEST_F(RendererTest, NineSliceKeepsBordersAndStretchesTheMiddle)
{
    // 3 x 3: a one-pixel red frame around a white centre.
    Image art(3, 3, Rgba8 { 255, 0, 0, 255 });
    art.SetPixel(1, 1, WHITE);
    auto texture = renderer.CreateTexture(art, TextureFilter::Nearest);
    ASSERT_NE(texture, nullptr);
    // One texel on each side belongs to the border, which leaves the single white texel as the
    // middle.
    Sprite sprite { "frame", texture, { }, { 1, 1, 1, 1 } };
    // The final 10 draws the one-texel border 10 pixels wide whatever the sprite's size. It covers
    // columns 20 to 30 and, below the upper end at 140, rows 130 to 140, so 25 and 135 are red and
    // 35 and 125 white.
    renderer.DrawSprite(sprite, { 20, 20, 160, 120 }, Color::White(), { }, 10);
    Frame();
    EXPECT_TRUE(Near(At(100, 80), WHITE));
    EXPECT_TRUE(Near(At(25, 80), RED)) << "left border, 10 px wide";
    EXPECT_TRUE(Near(At(35, 80), WHITE));
    EXPECT_TRUE(Near(At(100, 135), RED)) << "top border";
    EXPECT_TRUE(Near(At(100, 125), WHITE));
}

TEST_F(RendererTest, DrawsOfOneTextureShareOneDrawCall)
{
    // Batching is the triangle path's; the software rasteriser's rectangle paths skip it.
    renderer.SetReferencePath(true);
    const std::vector<uint8_t> px(4 * 4 * 4, 255);
    auto texture = renderer.CreateTexture(4, 4, px);
    ASSERT_NE(texture, nullptr);
    // Rectangles and free quads without a texture must join one batch although they alternate. The
    // change to the texture below starts the second batch, and its 100 draws share it.
    for (int i = 0; i < 100; ++i) {
        renderer.FillRect({ float(i), 0, 1, 1 }, Color::White());
        renderer.FillQuad({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }, QuadColors::Solid(Color::White()));
    }
    for (int i = 0; i < 100; ++i) {
        renderer.DrawTexture(*texture, { float(i), 20, 10, 10 });
    }
    // The count is read after the frame has ended, when waiting batches have been sent.
    renderer.EndFrame();
    EXPECT_EQ(renderer.GetDrawCallCount(), 2);
}

// On the software rasteriser axis-aligned fills and copies, same-size or stretched, take no
// geometry call; a turned fill still does, and every one of them lands where it should.
TEST_F(RendererTest, AxisAlignedQuadsTakeTheRectanglePaths)
{
    std::vector<uint8_t> px(4 * 4 * 4, 0);
    // Sets red and alpha of each four-byte pixel, giving an opaque red texture.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 255;
        px[i + 3] = 255;
    }
    auto texture = renderer.CreateTexture(4, 4, px);
    ASSERT_NE(texture, nullptr);
    renderer.FillRect({ 10, 10, 20, 20 }, Color::White());
    renderer.FillRect({ 40, 10, 20, 20 }, QuadColors::Vertical(Color::Black(), Color::White()));
    // Drawn at its own size of 4 x 4, a plain copy; the next frame draws it at 8 x 8, a stretched
    // one.
    renderer.DrawTexture(*texture, { 70, 10, 4, 4 });
    Frame();
    EXPECT_EQ(renderer.GetDrawCallCount(), 0);
    EXPECT_TRUE(Near(At(20, 20), WHITE));
    EXPECT_TRUE(Near(At(71, 11), RED));
    EXPECT_GT(At(50, 28).r, At(50, 12).r) << "the gradient runs upwards";

    renderer.BeginFrame(Color::Black());
    // A turn of 10 degrees leaves no side along an axis, so this fill is the one draw call counted
    // below.
    renderer.FillRect({ 10, 10, 20, 20 }, Color::White(), Affine2D::Rotation(10));
    renderer.DrawTexture(*texture, { 70, 10, 8, 8 });
    Frame();
    EXPECT_EQ(renderer.GetDrawCallCount(), 1);
    EXPECT_TRUE(Near(At(75, 15), RED));
}

TEST_F(RendererTest, MeshWithBadIndexIsSkipped)
{
    Log::Capture log;
    const Vertex2D v[3] = { { { 0, 0 }, Color::White() }, { { 100, 0 }, Color::White() }, { { 0, 100 }, Color::White() } };
    // Three vertices allow the indices 0 to 2. One bad index drops the whole mesh, and no vertex
    // past the array may be read.
    const int bad[3] = { 0, 1, 3 };
    renderer.DrawMesh(v, bad);
    const int good[3] = { 0, 1, 2 };
    // Moved 100 to the right, clear of where the bad mesh would have been, so each of the two can
    // be checked on its own.
    renderer.DrawMesh(v, good, nullptr, Affine2D::Translation(100, 0));
    Frame();
    EXPECT_TRUE(log.Contains("mesh index out of range"));
    EXPECT_TRUE(Near(At(10, 10), BLACK));
    EXPECT_TRUE(Near(At(110, 10), WHITE));
}

TEST_F(RendererTest, DegenerateShapesDrawNothing)
{
    RoundedRectStyle style;
    style.radius = 50;
    // Radius and border are both larger than the rectangle could hold, on top of its width of
    // zero.
    style.borderWidth = 100;
    renderer.DrawRoundedRect({ 10, 10, 0, 50 }, style, Color::White());
    renderer.FillCircle({ 50, 50 }, 0, Color::White());
    // Both ends are the same point, so the line has no direction from which to build its width.
    renderer.DrawLine({ 60, 60 }, { 60, 60 }, 4, Color::White());
    // Three points on one line enclose no area.
    const Vector2 flat[3] = { { 0, 0 }, { 50, 0 }, { 100, 0 } };
    renderer.FillPolygon(flat, Color::White());
    renderer.DrawRing({ 100, 100 }, 10, 0, Color::White());
    const Image& image = Frame();
    for (size_t i = 0; i < image.GetPixels().size(); i += 4) {
        // The shapes are all white, so a stray one would show in the red channel alone. ASSERT
        // stops at the first such pixel instead of listing thousands.
        ASSERT_EQ(image.GetPixels()[i], 0) << "pixel " << i / 4;
    }
}

TEST_F(RendererTest, NegativeRectanglesAreNormalised)
{
    RoundedRectStyle style;
    style.radius = 4;
    // A negative size runs back from the given corner: this is the rectangle from (50, 60) to
    // (100, 100), with (75, 80) in its middle.
    renderer.DrawRoundedRect({ 100, 100, -50, -40 }, style, Color::White());
    Frame();
    EXPECT_TRUE(Near(At(75, 80), WHITE));
}

TEST_F(RendererTest, ReadBackRegionsAndSinglePixels)
{
    renderer.FillRect({ 10, 10, 5, 5 }, Color { 1, 0, 0, 1 });
    renderer.EndFrame();
    // The region is given in world coordinates, but the image returned counts from its own lower
    // left corner: its pixel (3, 3) is world (11, 11), inside the quad, and (0, 0) is world (8,
    // 8), outside.
    auto region = renderer.ReadPixels(Rect { 8, 8, 10, 10 });
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(region->GetWidth(), 10);
    EXPECT_TRUE(Near(region->GetPixelYUp(3, 3), RED));
    EXPECT_TRUE(Near(region->GetPixelYUp(0, 0), BLACK));
    // Only the part on the frame comes back, here 5 columns of the 50 asked for.
    auto clipped = renderer.ReadPixels(Rect { WIDTH - 5, HEIGHT - 5, 50, 50 });
    ASSERT_TRUE(clipped.has_value());
    EXPECT_EQ(clipped->GetWidth(), 5);
    // With no overlap at all the result is no image, not an empty one.
    EXPECT_FALSE(renderer.ReadPixels(Rect { -50, -50, 10, 10 }).has_value());
    auto one = renderer.ReadPixel(12, 12);
    ASSERT_TRUE(one.has_value());
    EXPECT_TRUE(Near(*one, RED));
    // Columns run from 0 to WIDTH - 1, so this is the first one outside.
    EXPECT_FALSE(renderer.ReadPixel(WIDTH, 0).has_value());
}

TEST(RendererLifetime, TexturesOutlivingTheRendererBecomeInvalid)
{
    // Held outside the inner block so that it lives on after its renderer is destroyed. The
    // renderer must then leave it marked as invalid, since the texture it stands for is gone with
    // the renderer.
    std::shared_ptr<Texture> texture;
    {
        Renderer renderer;
        RendererOptions options;
        options.headless = true;
        options.width = 16;
        options.height = 16;
        ASSERT_TRUE(renderer.Init(options));
        EXPECT_EQ(Renderer::I(), &renderer);
        const std::vector<uint8_t> px(16 * 4, 255);
        texture = renderer.CreateTexture(4, 4, px);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->IsValid());
    }
    EXPECT_FALSE(texture->IsValid());
    EXPECT_EQ(Renderer::I(), nullptr);
    Renderer other;
    RendererOptions options;
    options.headless = true;
    ASSERT_TRUE(other.Init(options));
    other.BeginFrame();
    // Drawing a texture left over from another renderer must be tolerated, and the frame must
    // still end normally.
    other.DrawTexture(*texture, { 0, 0, 10, 10 });
    other.EndFrame();
    // No size was set in these options, so 540 x 960 are the defaults.
    EXPECT_EQ(other.GetWidth(), 540);
    EXPECT_EQ(other.GetHeight(), 960);
}

TEST(RendererLifetime, BadTextureInputsAreRefused)
{
    Renderer renderer;
    RendererOptions options;
    options.headless = true;
    ASSERT_TRUE(renderer.Init(options));
    Log::Capture log;
    // A 4 x 4 texture needs 4 * 4 * 4 = 64 bytes; these 8 are refused before anything is read past
    // their end.
    const std::vector<uint8_t> few(8, 0);
    EXPECT_EQ(renderer.CreateTexture(4, 4, few), nullptr);
    EXPECT_EQ(renderer.CreateTexture(0, 4, few), nullptr);
    EXPECT_EQ(renderer.LoadTexture("/nonexistent/frandle.png"), nullptr);
    const std::vector<uint8_t> px(16 * 4, 255);
    auto texture = renderer.CreateTexture(4, 4, px);
    ASSERT_NE(texture, nullptr);
    // Starting at 2, a region 4 wide would end at column 6 of a texture that has 4. The last
    // argument is the length of a row in bytes, 4 pixels of 4 bytes.
    EXPECT_FALSE(texture->UpdateRegion(2, 2, 4, 4, px.data(), 16));
    EXPECT_FALSE(texture->Update(few));
    // The refused updates above must leave the texture usable.
    EXPECT_TRUE(texture->Update(px));
}

TEST(RendererWindow, AWindowDrawsThroughTheSamePath)
{
    // The dummy video driver gives a real window without a screen; drawing and read-back behave
    // as they do offscreen.
    Renderer renderer;
    // The headless option is left at its default, which asks for a window.
    RendererOptions options;
    options.width = 120;
    options.height = 200;
    options.title = "render test";
    ASSERT_TRUE(renderer.Init(options));
    EXPECT_FALSE(renderer.IsHeadless());
    EXPECT_NE(renderer.GetWindow(), nullptr);
    renderer.BeginFrame(Color::Black());
    EXPECT_EQ(renderer.GetWidth(), 120);
    EXPECT_EQ(renderer.GetHeight(), 200);
    // At a ratio of 1 window units and pixels agree, so the positions below need no conversion.
    EXPECT_FLOAT_EQ(renderer.GetPixelRatio(), 1);
    renderer.FillRect({ 0, 0, 20, 20 }, Color { 0, 1, 0, 1 });
    renderer.EndFrame();
    auto low = renderer.ReadPixel(10, 10);
    // Row 190 of 200 is near the top. A read-back turned upside down would swap the two results.
    auto high = renderer.ReadPixel(10, 190);
    ASSERT_TRUE(low && high);
    EXPECT_TRUE(Near(*low, GREEN));
    EXPECT_TRUE(Near(*high, BLACK));
    renderer.Present();
    EXPECT_EQ(renderer.GetFrameCount(), 1);
    // Shut down by hand here, so the destructor later runs on a renderer that is already closed.
    renderer.Shutdown();
    EXPECT_FALSE(renderer.IsInitialised());
    EXPECT_EQ(Renderer::I(), nullptr);
}

namespace {

// Pixels of two frames of one size further apart than `tolerance` in some channel.
int DifferingPixels(const Image& drawn, const Image& expected, int tolerance)
{
    // Both frames must have the same size: the loops follow the first one, and pixels missing from
    // the second would read as a default colour. Alpha differences are not counted.
    int differing = 0;
    for (int y = 0; y < drawn.GetHeight(); ++y) {
        for (int x = 0; x < drawn.GetWidth(); ++x) {
            differing += Near(drawn.GetPixelYUp(x, y), expected.GetPixelYUp(x, y), tolerance) ? 0 : 1;
        }
    }
    return differing;
}

} // namespace

TEST(RendererShapePictures, ATightBudgetKeepsEveryPictureWithItsShape)
{
    // Shapes drawn once are remembered without a picture; two shapes drawn every frame then get
    // pictures, the second one over the budget while the first is in use. Making room forgets the
    // one-off shapes and moves the remembered ones, and the second picture must still land on its
    // own shape: not on a neighbour, and not lost to be painted again every frame.
    constexpr int W = 200, H = 160;
    RoundedRectStyle style;
    style.radius = 8;
    const Rect first { 20, 30, 70, 50 }, second { 110, 60, 60, 80 };
    const Color firstColour = Color::FromRgb(0xD04030), secondColour = Color::FromRgb(0x30A050);
    // Estimates a picture as the shape with 8 more pixels each way at 4 bytes a pixel: 78 * 58 * 4
    // = 18096 for the first and 68 * 88 * 4 = 23936 for the second.
    auto pictureBytes = [](const Rect& r) { return size_t(r.width + 8) * size_t(r.height + 8) * 4; };

    RendererOptions options;
    options.headless = true;
    options.width = W;
    options.height = H;
    // Room for the first picture and half of the second, 30064 bytes, so the second cannot be
    // added without going over.
    options.shapePictureBytes = pictureBytes(first) + pictureBytes(second) / 2;
    Renderer renderer;
    ASSERT_TRUE(renderer.Init(options));
    for (int frame = 0; frame < 6; ++frame) {
        renderer.BeginFrame(Color::Black());
        for (int i = 0; i < 8; ++i) {
            // The widths run from 10 to 57 without a repeat over the six frames, so all 48 shapes
            // are new when they are drawn.
            renderer.DrawRoundedRect({ 5.f + float(i) * 20, 5, 10.f + float(frame * 8 + i), 12 }, style, Color::White());
        }
        renderer.EndFrame();
        renderer.Present();
    }
    std::optional<Image> drawn;
    for (int frame = 0; frame < 12; ++frame) {
        renderer.BeginFrame(Color::Black());
        renderer.DrawRoundedRect(first, style, firstColour);
        renderer.DrawRoundedRect(second, style, secondColour);
        renderer.EndFrame();
        // Overwritten each time, so the last frame is the one compared, long after both shapes
        // have become regulars.
        drawn = renderer.ReadPixels();
        renderer.Present();
    }
    // The sum of both, 42032 bytes, is above the budget on purpose: going over is accepted while
    // both are in use, growing further is not.
    EXPECT_LE(renderer.ShapePictureBytes(), pictureBytes(first) + pictureBytes(second))
        << "pictures painted again and again, each one forgotten";

    // The same options and shapes, painted in a single frame without pictures, give the image to
    // compare with.
    options.referencePath = true;
    Renderer reference;
    ASSERT_TRUE(reference.Init(options));
    reference.BeginFrame(Color::Black());
    reference.DrawRoundedRect(first, style, firstColour);
    reference.DrawRoundedRect(second, style, secondColour);
    reference.EndFrame();
    const std::optional<Image> expected = reference.ReadPixels();
    ASSERT_TRUE(drawn && expected);
    EXPECT_EQ(DifferingPixels(*drawn, *expected, 8), 0);
}

TEST(RendererShapePictures, AShapeThatComesBackKeepsItsPictureAmongOneOffShapes)
{
    // Particles and falling tiles are shapes seen once, many a frame, and they fill the list of
    // remembered shapes long before a panel that is away for a while comes back: forgetting them
    // must not take the panel's picture with them.
    RendererOptions options;
    options.headless = true;
    options.width = 200;
    options.height = 160;
    Renderer renderer;
    ASSERT_TRUE(renderer.Init(options));
    RoundedRectStyle style;
    style.radius = 8;
    const Rect panel { 20, 30, 70, 50 };
    int oneOff = 0;
    for (int frame = 0; frame < 48; ++frame) {
        renderer.BeginFrame(Color::Black());
        for (int i = 0; i < 30; ++i, ++oneOff) {
            // Width and height together number the shape: the width runs through 150 values before
            // the height grows by one, so none of the 48 * 30 = 1440 shapes comes twice.
            renderer.DrawRoundedRect({ 5, 100, 10.f + float(oneOff % 150), 12.f + float(oneOff / 150) }, style, Color::White());
        }
        // The panel is drawn in frames 0 and 1, then 12 and 13, and so on: twice in a row to earn
        // a picture, then away for ten frames while 300 one-off shapes go by.
        if (frame % 12 < 2) {
            renderer.DrawRoundedRect(panel, style, Color::FromRgb(0xD04030));
        }
        renderer.EndFrame();
        renderer.Present();
    }
    EXPECT_EQ(renderer.ShapePicturesPainted(), 1) << "the panel's picture was forgotten and painted again";
}

// Pictures of a page that has closed are let go once they have gone undrawn for the allowance, and
// those still drawn keep theirs (not painted again); with no allowance they stay until a budget
// needs the room.
TEST(RendererShapePictures, PicturesNotDrawnForAWhileAreLetGo)
{
    // The same steps run once with an allowance and once without; letGo tells which outcome to
    // expect.
    struct Case {
        const char* name;
        int staleFrames;
        bool letGo;
    };
    for (const Case c : { Case { "an allowance of 20 frames", 20, true }, Case { "no allowance", 0, false } }) {
        RendererOptions options;
        options.headless = true;
        options.width = 240;
        options.height = 200;
        options.stalePictureFrames = c.staleFrames;
        Renderer renderer;
        ASSERT_TRUE(renderer.Init(options));
        std::vector<uint8_t> texels(16 * 16 * 4, 0xC0);
        const std::shared_ptr<Texture> texture = renderer.CreateTexture(16, 16, texels);
        ASSERT_NE(texture, nullptr);
        RoundedRectStyle style;
        style.radius = 8;
        // Plays one frame of two pages. The rounded rectangle needs a shape picture and the 16 x
        // 16 texture, drawn at another size, a stretch picture; the flag adds a second pair for
        // the page that closes later.
        auto frame = [&](bool closedPageToo) {
            renderer.BeginFrame(Color::Black());
            renderer.DrawRoundedRect({ 10, 10, 60, 40 }, style, Color::FromRgb(0xD04030));
            renderer.DrawTexture(*texture, { 10, 100, 50, 30 });
            if (closedPageToo) {
                renderer.DrawRoundedRect({ 120, 10, 80, 60 }, style, Color::FromRgb(0x30A050));
                renderer.DrawTexture(*texture, { 120, 100, 70, 40 });
            }
            renderer.EndFrame();
            renderer.Present();
        };
        // Enough frames in a row for both kinds of picture to exist, as the two ASSERTs below
        // confirm.
        for (int i = 0; i < 3; ++i) {
            frame(true);
        }
        const size_t shapeBytes = renderer.ShapePictureBytes(), stretchBytes = renderer.StretchPictureBytes();
        const int painted = renderer.ShapePicturesPainted();
        ASSERT_GT(shapeBytes, 0u) << c.name;
        ASSERT_GT(stretchBytes, 0u) << c.name;
        // Three times the allowance of 20, so the closed page's pictures are well past it.
        for (int i = 0; i < 60; ++i) {
            frame(false);
        }
        EXPECT_EQ(renderer.ShapePicturesPainted(), painted) << c.name << ": a picture still drawn was painted again";
        if (c.letGo) {
            // Less than before but not zero: the closed page's pictures have gone and those of the
            // page still shown remain.
            EXPECT_LT(renderer.ShapePictureBytes(), shapeBytes) << c.name;
            EXPECT_GT(renderer.ShapePictureBytes(), 0u) << c.name;
            EXPECT_LT(renderer.StretchPictureBytes(), stretchBytes) << c.name;
            EXPECT_GT(renderer.StretchPictureBytes(), 0u) << c.name;
        } else {
            EXPECT_EQ(renderer.ShapePictureBytes(), shapeBytes) << c.name;
            EXPECT_EQ(renderer.StretchPictureBytes(), stretchBytes) << c.name;
        }
    }
}

// A popup's panel fading in while it pops past its size and settles back, frame by frame as the
// game's pop plays it: one picture serves the whole pop and one more is made for it at rest.
TEST(RendererShapePictures, APoppingPanelIsPaintedOnceForItsPopAndOnceAtRest)
{
    RendererOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 320;
    Renderer renderer;
    ASSERT_TRUE(renderer.Init(options));
    RoundedRectStyle style;
    style.radius = 24;
    style.borderWidth = 3;
    style.borderColor = Color::FromRgb(0x5060C0);
    style.hasShadow = true;
    style.shadow = Shadow { { 0, -6 }, 10, 2, Color { 0, 0, 0, 0.4f } };
    // Centred on the origin, so scaling leaves the middle in place and the translation puts it at
    // the centre of the 320 x 320 frame. At the largest scale, 1.29, it is 258 x 181.
    const Rect panel { -100, -70, 200, 140 };
    // Scales as the level reward's pop plays them, fading in on the way, then frames at rest.
    const float scales[] = { 0.72f, 0.87f, 1.03f, 1.17f, 1.26f, 1.29f, 1.27f, 1.2f, 1.11f, 1.01f, 0.92f, 0.87f,
                             0.85f, 0.86f, 0.9f, 0.94f, 0.99f, 1.02f, 1.03f, 1.02f, 1, 1, 1, 1, 1 };
    int frame = 0;
    for (const float scale : scales) {
        // The popup's group alpha fades every colour of it.
        const float fade = std::min(1.f, 0.05f + 0.08f * float(frame++));
        // Each frame starts from the unfaded style, as multiplying the alphas in place would pile
        // one fade on another. A new fade or scale must not count as a new shape to paint.
        RoundedRectStyle faded = style;
        faded.borderColor.a *= fade;
        faded.shadow.color.a *= fade;
        renderer.BeginFrame(Color::FromRgb(0x101020));
        renderer.DrawRoundedRect(panel, faded, Color::FromRgb(0x252A5A).WithAlpha(fade),
                                 Affine2D::Translation(160, 160) * Affine2D::Scale(scale, scale));
        renderer.EndFrame();
        renderer.Present();
    }
    EXPECT_EQ(renderer.ShapePicturesPainted(), 2) << "one picture for the pop (its fade ending on the way), one at rest";
}

// A panel at rest is drawn from its picture cut into middle and rim; a middle of one colour is
// one texel stretched over it. Every kind of middle lands on the pixels the triangles paint.
TEST(RendererShapePictures, PanelsAtRestMatchTheTrianglePath)
{
    constexpr int W = 200, H = 160;
    struct Case {
        const char* name;
        RoundedRectStyle style;
        QuadColors fill;
    };
    RoundedRectStyle plain;
    plain.radius = 12;
    // The variants copy the plain style, so they share its radius and differ only in what is set
    // below.
    RoundedRectStyle bordered = plain;
    bordered.borderWidth = 3;
    bordered.borderColor = Color::FromRgb(0x203040);
    RoundedRectStyle shadowed = plain;
    shadowed.hasShadow = true;
    shadowed.shadow = Shadow { { 0, -4 }, 6, 1, Color { 0, 0, 0, 0.4f } };
    const Color panel = Color::FromRgb(0xE8C070);
    // Three solid middles, which one texel can fill, and a gradient, whose middle differs from row
    // to row and cannot be reduced that way.
    const Case cases[] = {
        { "plain", plain, QuadColors::Solid(panel) },
        { "bordered", bordered, QuadColors::Solid(panel) },
        { "shadowed", shadowed, QuadColors::Solid(panel) },
        { "gradient", plain, QuadColors::Vertical(panel, Color::FromRgb(0x7050A0)) },
    };
    // The position falls between pixels, so both paths must also agree on how they place the
    // edges.
    const Rect box { 30.4f, 25.6f, 140, 100 };
    for (const Case& c : cases) {
        RendererOptions options;
        options.headless = true;
        options.width = W;
        options.height = H;
        Renderer renderer;
        ASSERT_TRUE(renderer.Init(options));
        std::optional<Image> drawn;
        // The panel must be seen again before it has a picture. Only the last of the four frames
        // is compared, and the byte count below confirms that a picture exists by then.
        for (int frame = 0; frame < 4; ++frame) {
            renderer.BeginFrame(Color::FromRgb(0x102030));
            renderer.DrawRoundedRect(box, c.style, c.fill);
            renderer.EndFrame();
            drawn = renderer.ReadPixels();
            renderer.Present();
        }
        EXPECT_GT(renderer.ShapePictureBytes(), 0u) << c.name << ": drawn from its picture";

        // The other options stay as they were, so the two renderers differ only in the path they
        // take.
        options.referencePath = true;
        Renderer reference;
        ASSERT_TRUE(reference.Init(options));
        reference.BeginFrame(Color::FromRgb(0x102030));
        reference.DrawRoundedRect(box, c.style, c.fill);
        reference.EndFrame();
        const std::optional<Image> expected = reference.ReadPixels();
        ASSERT_TRUE(drawn && expected);
        // Drawing from a picture may differ by 2 in a channel through rounding, but no pixel may
        // be further off, rim and seams included.
        EXPECT_EQ(DifferingPixels(*drawn, *expected, 2), 0) << c.name;
    }
}
