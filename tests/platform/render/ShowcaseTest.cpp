/*
 * Paints a single 540 by 960 headless frame with hand-placed coordinates, then saves it as a PNG
 * and loads it back to check its size. Everything is drawn between one BeginFrame and one
 * EndFrame, and later shapes cover earlier ones, so the backdrop comes first and the particles
 * last. Y grows upwards: the roof's tip is at the larger y, and shadows with a negative y offset
 * fall below their shapes. No pixel values are compared, so a change in looks does not fail the
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/Image.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Random.h"

// Draws one frame of everything the layer offers into /tmp/frandle_render_showcase.png, so a
// person can look at rounded tiles, shadows, text and icons; the checks here only make sure the
// picture was really drawn and written.
TEST(RenderShowcase, WritesAFrameToLookAt)
{
    Renderer renderer;
    RendererOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    options.fontPath = std::string(FRANDLE_TEST_ASSET_DIR) + "/fonts/DejaVuSans.ttf";
    ASSERT_TRUE(renderer.Init(options));
    Font* font = renderer.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    auto bold = Font::Load(std::string(FRANDLE_TEST_ASSET_DIR) + "/fonts/DejaVuSans-Bold.ttf");
    ASSERT_NE(bold, nullptr);

    renderer.BeginFrame(Color::FromRgb(0x2B2F4A));
    renderer.FillRect({ 0, 0, 540, 960 }, QuadColors::Vertical(Color::FromRgb(0x1E2140), Color::FromRgb(0x3B4170)));

    // A board of tiles with shadows and numbers.
    const uint32_t tileColors[] = { 0xF4A261, 0xE76F51, 0x2A9D8F, 0xE9C46A, 0x8E7DBE };
    const char* numbers[] = { "2", "4", "8", "16", "128" };
    RoundedRectStyle tile;
    tile.radius = 18;
    tile.hasShadow = true;
    tile.shadow = { { 0, -6 }, 14, 0, { 0, 0, 0, 0.45f } };
    for (int col = 0; col < 5; ++col) {
        for (int row = 0; row < 2; ++row) {
            // Tiles are 86 wide on a step of 98, which leaves gaps of 12; the last column starts
            // at 30 + 4 * 98 = 422 and ends at 508, inside the 540 width.
            const Rect r { 30.f + col * 98.f, 620.f + row * 100.f, 86, 86 };
            // The upper row is shifted by one colour, and its numbers by two, so no tile repeats
            // the colour or number of the one below it.
            const Color c = Color::FromRgb(tileColors[(col + row) % 5]);
            renderer.DrawRoundedRect(r, tile, QuadColors::Vertical(c, Color::Lerp(c, Color::White(), 0.25f)));
            const char* text = numbers[(col + row * 2) % 5];
            // Only "128" is longer than two characters, and it takes the smaller size to fit its
            // tile.
            const float size = std::string(text).size() > 2 ? 28.f : 36.f;
            const float w = bold->MeasureRun(text, size);
            const FontMetrics m = bold->GetMetrics(size);
            renderer.DrawTextRun(*bold, size, text, { r.x + (r.width - w) / 2, r.y + (r.height - (m.ascent - m.descent)) / 2 + m.descent * 0 }, Color::White());
        }
    }

    // A panel with a border, and text in several sizes and colours.
    RoundedRectStyle panel;
    panel.radius = 28;
    panel.borderWidth = 4;
    panel.borderColor = Color::FromRgb(0xFFD166);
    panel.hasShadow = true;
    panel.shadow = { { 0, -10 }, 30, 2, { 0, 0, 0, 0.5f } };
    renderer.DrawRoundedRect({ 40, 330, 460, 240 }, panel, Color::FromRgb(0xFFF8E7));
    renderer.DrawTextRun(*bold, 40, "Level Clear!", { 70, 510 }, Color::FromRgb(0x3D405B));
    renderer.DrawTextRun(*font, 24, "Collect $1.25 PayPal cash", { 70, 465 }, Color::FromRgb(0x2A9D8F));
    // Accented letters, the euro sign and the tick take the text path beyond ASCII.
    renderer.DrawTextRun(*font, 16, "Small print: Größe, naïve, €, ✓", { 70, 430 }, Color::FromRgb(0x6D6875));
    renderer.DrawTextRun(*font, 12, "12 px text stays crisp", { 70, 405 }, Color::Black().WithAlpha(0.6f));
    // A rotated button with its label.
    const Affine2D rotated = Affine2D::Translation(400, 380) * Affine2D::Rotation(12);
    RoundedRectStyle button;
    button.radius = 22;
    button.hasShadow = true;
    button.shadow = { { 0, -4 }, 8, 0, { 0, 0, 0, 0.4f } };
    // The rectangle is centred on the origin, so the 12 degree turn is about the button's own
    // middle before the translation moves it to (400, 380).
    renderer.DrawRoundedRect({ -70, -24, 140, 48 }, button, QuadColors::Vertical(Color::FromRgb(0x2E7D32), Color::FromRgb(0x66BB6A)), rotated);
    const float bw = bold->MeasureRun("Claim", 24);
    // Starting at minus half the measured width centres the label on the same origin, and sharing
    // the button's transform keeps the two aligned.
    renderer.DrawTextRun(*bold, 24, "Claim", { -bw / 2, -8 }, Color::White(), rotated);

    // Icons from shapes: play, pause, house, speaker, gear, arrow, ring.
    const Color ink = Color::White();
    const float y = 250;
    const Vector2 play[3] = { { 40, y - 25 }, { 40, y + 25 }, { 82, y } };
    renderer.FillPolygon(play, ink);
    renderer.FillRect({ 110, y - 25, 14, 50 }, ink);
    renderer.FillRect({ 134, y - 25, 14, 50 }, ink);
    const Vector2 roof[3] = { { 175, y }, { 235, y }, { 205, y + 30 } };
    renderer.FillPolygon(roof, ink);
    // The walls reach up to y + 2, overlapping the roof's base at y so that no seam shows between
    // them.
    renderer.FillRect({ 183, y - 28, 44, 30 }, ink);
    // The door is painted over the walls in the colour given to BeginFrame, so it looks like an
    // opening.
    renderer.FillRect({ 198, y - 28, 14, 18 }, Color::FromRgb(0x2B2F4A));
    const Vector2 speaker[6] = { { 260, y - 10 }, { 272, y - 10 }, { 290, y - 26 }, { 290, y + 26 }, { 272, y + 10 }, { 260, y + 10 } };
    renderer.FillPolygon(speaker, ink);
    renderer.DrawRing({ 290, y }, 16, 4, ink, { }, -45, 90);
    renderer.DrawRing({ 290, y }, 26, 4, ink, { }, -45, 90);
    for (int i = 0; i < 8; ++i) {
        // Each tooth lies 16 to 28 units from the origin before it is turned; eight steps of 45
        // degrees close the full circle around (370, y).
        const Affine2D t = Affine2D::Translation(370, y) * Affine2D::Rotation(45.f * i);
        renderer.FillRect({ -6, 16, 12, 12 }, ink, t);
    }
    renderer.DrawRing({ 370, y }, 14, 10, ink);
    const Vector2 arrow[3] = { { 430, y + 20 }, { 460, y }, { 430, y - 20 } };
    renderer.DrawPolyline(arrow, 6, ink);
    // The shaft stops at 458, two short of the arrow's tip at 460, so its round cap does not reach
    // far past the point.
    renderer.DrawLine({ 410, y }, { 458, y }, 6, ink, { }, LineCap::Round);
    renderer.FillCircle({ 500, y }, 20, Color::FromRgb(0xEF476F));
    renderer.DrawLine({ 20, 200 }, { 520, 190 }, 1, Color::White().WithAlpha(0.7f));

    // Particles after a few steps of a merge, a combo and the confetti of a win.
    Random::Seed(7);
    ParticleEmitter merge(ParticleSettings::MergeBurst(Color::FromRgb(0xF4A261)).Scaled(0.5f));
    merge.SetPosition({ 120, 110 });
    merge.Play();
    ParticleEmitter combo(ParticleSettings::ComboBurst().Scaled(0.5f));
    combo.SetPosition({ 270, 110 });
    combo.Play();
    ParticleEmitter win(ParticleSettings::WinBurst().Scaled(0.5f));
    win.SetPosition({ 430, 40 });
    win.Play();
    // Eight steps of 1/60 s advance the bursts by about 0.13 s; only the state after the last step
    // is drawn.
    for (int i = 0; i < 8; ++i) {
        merge.Simulate(1 / 60.f);
        combo.Simulate(1 / 60.f);
        win.Simulate(1 / 60.f);
    }
    merge.Draw(renderer);
    combo.Draw(renderer);
    win.Draw(renderer);

    renderer.EndFrame();
    const std::string path = "/tmp/frandle_render_showcase.png";
    ASSERT_TRUE(renderer.SavePng(path));
    // Loading the file again shows that it decodes as an image, and the size must equal the width
    // and height set in the options.
    auto back = Image::Load(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->GetWidth(), 540);
    EXPECT_EQ(back->GetHeight(), 960);
}
