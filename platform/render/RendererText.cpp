#include <cmath>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Utf8.h"

float Renderer::DrawTextRun(Font& font, float pixelSize, std::string_view utf8, Vector2 baselineOrigin, Color color,
                            const Affine2D& transform)
{
    const int layoutBucket = Font::PixelSizeBucket(pixelSize);
    const float scale = std::sqrt(std::fabs(transform.Determinant()));
    // Glyphs are rasterised at the size they cover on screen and scaled back into local units, so
    // a scaled label stays sharp; layout keeps the metrics of the size the caller measured with.
    // Stretched by under 9.5 % (a label laid out on its animation's ladder of sizes, a quarter of
    // an octave apart, stretches by up to 9.05 %), the glyphs of the layout's own size are drawn
    // stretched instead of rasterising a size for every frame.
    constexpr float STRETCH_KEPT = 0.095f;
    const bool nearlyUnscaled = std::fabs(scale - 1) <= STRETCH_KEPT;
    const int rasterBucket = nearlyUnscaled ? layoutBucket : Font::PixelSizeBucket(float(layoutBucket) * (scale > 0 ? scale : 1.f));
    const float toLocal = float(layoutBucket) / float(rasterBucket);
    // Unrotated, unscaled text lands on whole pixels, which keeps filtered glyphs crisp.
    const bool snap = transform.b == 0 && transform.c == 0 && transform.a == 1 && transform.d == 1;
    const bool draw = color.a > 0 && m_sdlRenderer;
    const Rgba8 bytes = Rgba8::FromColor(color);
    const bool tinted = bytes.r != 255 || bytes.g != 255 || bytes.b != 255;
    float pen = baselineOrigin.x;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = Utf8::Next(utf8, pos);
        pen += font.GetKerning(previous, cp, float(layoutBucket));
        previous = cp;
        const float advance = font.GetGlyph(cp, float(layoutBucket)).advance;
        if (draw && advance >= 0 && cp >= 0x20) {
            const GlyphCache::Entry* e = m_glyphCache->Get(font, rasterBucket, cp, tinted);
            if (e && e->page && e->page->IsValid()) {
                float x0 = pen + e->left * toLocal;
                float y1 = baselineOrigin.y + e->top * toLocal;
                if (snap) {
                    const Vector2 w = transform.Apply({ x0, y1 });
                    x0 += std::round(w.x) - w.x;
                    y1 += std::round(w.y) - w.y;
                }
                const float x1 = x0 + e->width * toLocal;
                const float y0 = y1 - e->height * toLocal;
                const Vector2 corners[4] = { transform.Apply({ x0, y0 }), transform.Apply({ x1, y0 }),
                                             transform.Apply({ x1, y1 }), transform.Apply({ x0, y1 }) };
                PushTexturedQuad(corners, { e->u0, e->v0, e->u1, e->v1 }, color, *e->page);
            }
        }
        pen += advance;
    }
    return pen - baselineOrigin.x;
}
