/*
 * Turns rectangles, rounded rectangles, shadows, circles, rings, lines and polygons into
 * untextured triangles coloured at their vertices. Plain quads and rounded rectangles first try a
 * shorter route and fall back to triangles when it declines. Rounded rectangles, shadows, rings
 * and polylines are nested outlines joined by strips, where the outer strips fade to zero alpha to
 * smooth the edge. The outlines live in the shared scratch members m_outlineA to m_outlineE, so a
 * shape drawn from inside another has to finish before its caller fills them.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/ShapeMath.h"

using namespace ShapeMath;

void Renderer::FillRect(const Rect& rect, Color color, const Affine2D& transform)
{
    FillRect(rect, QuadColors::Solid(color), transform);
}

void Renderer::FillRect(const Rect& rect, const QuadColors& colors, const Affine2D& transform)
{
    // The order bottom-left, bottom-right, top-right, top-left is a contract: PixelRectOf compares
    // corners by index, and FillQuad pairs them with the colours of the same names.
    const Vector2 corners[4] = { { rect.XMin(), rect.YMin() }, { rect.XMax(), rect.YMin() },
                                 { rect.XMax(), rect.YMax() }, { rect.XMin(), rect.YMax() } };
    FillQuad(corners, colors, transform);
}

void Renderer::FillQuad(const Vector2 (&corners)[4], const QuadColors& colors, const Affine2D& transform)
{
    if (IsInvisible(colors)) {
        return;
    }
    const Vector2 world[4] = { transform.Apply(corners[0]), transform.Apply(corners[1]), transform.Apply(corners[2]),
                               transform.Apply(corners[3]) };
    // This declines before it has drawn anything, so falling through to the triangles cannot blend
    // the quad twice. Rotated or skewed quads take that way.
    if (TryFillRectPath(world, colors)) {
        return;
    }
    UseTexture(nullptr);
    Reserve(4, 6);
    const int i0 = PushVertex(world[0], colors.bottomLeft);
    const int i1 = PushVertex(world[1], colors.bottomRight);
    const int i2 = PushVertex(world[2], colors.topRight);
    const int i3 = PushVertex(world[3], colors.topLeft);
    // Both triangles share the bottom-left to top-right diagonal. GradientPicture splits its quad
    // the same way, so a four-colour gradient interpolates alike on both routes.
    PushTriangle(i0, i1, i2);
    PushTriangle(i0, i2, i3);
}

void Renderer::DrawRoundedRect(const Rect& rect, const RoundedRectStyle& style, Color fill, const Affine2D& transform)
{
    DrawRoundedRect(rect, style, QuadColors::Solid(fill), transform);
}

void Renderer::DrawRoundedRect(const Rect& rect, const RoundedRectStyle& style, const QuadColors& fill,
                               const Affine2D& transform)
{
    if (TryDrawShapePicture(rect, style, fill, transform)) {
        return;
    }
    DrawRoundedTriangles(rect, style, fill, transform);
}

void Renderer::DrawRoundedTriangles(const Rect& rect, const RoundedRectStyle& style, const QuadColors& fill,
                                    const Affine2D& transform)
{
    const Rect r = Normalised(rect);
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    // Half the shorter side caps both radius and border: a 100 by 40 rectangle asking for radius
    // 30 gets 20, which makes its short ends semicircles.
    const float half = std::min(r.width, r.height) / 2;
    const float radius = Mathf::Clamp(style.radius, 0, half);
    const float scale = ScaleOf(transform);
    // Offsets here are in the shape's own units, so dividing by the scale keeps the fringe equally
    // wide on the output however far the shape is enlarged.
    const float aa = style.antialias ? AA_HALF / scale : 0.f;
    // One segment count, taken from the rounded edge with its fringe, serves every outline below,
    // so that their points match up when strips join them.
    const int segments = CornerSegments(radius + aa, transform);
    // The shadow goes first because later triangles blend over it, and because DrawShadow
    // overwrites m_outlineA and m_outlineB.
    if (style.hasShadow) {
        DrawShadow(r, radius, style.shadow, transform);
    }
    UseTexture(nullptr);
    const float bw = Mathf::Clamp(style.borderWidth, 0, half);
    const bool border = bw > 0 && style.borderColor.a > 0;
    if (!IsInvisible(fill) && !(border && bw >= half)) {
        // Under a border the fill reaches halfway into it, so no seam shows between the two.
        FillRounded(r, radius, border ? -bw + aa : -aa, segments, fill, 1, transform);
        // Without a border the fill is solid up to aa inside the edge and fades out aa beyond it.
        // With a border the fill's edge lies under the band, whose own fringes do the smoothing.
        if (!border && aa > 0) {
            BuildOutline(r, radius, -aa, segments, m_outlineA);
            BuildOutline(r, radius, aa, segments, m_outlineB);
            StripBetween(m_outlineA, m_outlineB, r, fill, 1, fill, 0, transform);
        }
    }
    if (!border) {
        return;
    }
    const QuadColors bc = QuadColors::Solid(style.borderColor);
    // Offsets are measured from the rectangle's edge, negative inwards. With a border of 4 and aa
    // of 0.5 the band is solid from -0.5 to -3.5 and fades out at 0.5 and -4.5.
    float outerSolid = -aa;
    float innerSolid = -bw + aa;
    float bandAlpha = 1;
    if (innerSolid > outerSolid) {
        // Thinner than the fringe: a hairline whose strength follows its width.
        outerSolid = innerSolid = -bw / 2;
        bandAlpha = std::min(1.f, bw * scale);
    }
    BuildOutline(r, radius, outerSolid, segments, m_outlineC);
    BuildOutline(r, radius, innerSolid, segments, m_outlineD);
    // For a hairline both solid outlines coincide, leaving no core to draw; the two fringes below
    // then meet at the middle of the border.
    if (innerSolid < outerSolid) {
        StripBetween(m_outlineD, m_outlineC, r, bc, bandAlpha, bc, bandAlpha, transform);
    }
    if (aa > 0) {
        BuildOutline(r, radius, aa, segments, m_outlineB);
        StripBetween(m_outlineC, m_outlineB, r, bc, bandAlpha, bc, 0, transform);
        BuildOutline(r, radius, -bw - aa, segments, m_outlineA);
        StripBetween(m_outlineA, m_outlineD, r, bc, 0, bc, bandAlpha, transform);
    }
}

void Renderer::DrawShadow(const Rect& rect, float radius, const Shadow& shadow, const Affine2D& transform)
{
    if (shadow.color.a <= 0) {
        return;
    }
    Rect r = Normalised(rect);
    // A negative spread shrinks the shadow: -10 on a rectangle 20 wide leaves no width, and
    // nothing is drawn.
    r = { r.x - shadow.spread, r.y - shadow.spread, r.width + 2 * shadow.spread, r.height + 2 * shadow.spread };
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    const Affine2D t = Affine2D::Translation(shadow.offset.x, shadow.offset.y) * transform;
    // The corner radius grows with the spread, so radius 8 with spread 4 becomes 12 and the
    // shadow's corners stay concentric with the shape's.
    const float rr = Mathf::Clamp(radius + shadow.spread, 0, std::min(r.width, r.height) / 2);
    const float scale = ScaleOf(transform);
    // A blurred edge sampled at four offsets with a smooth-step falloff reads as a Gaussian blur.
    const float b = std::max(shadow.blur, 1.f / scale);
    constexpr int RINGS = 3;
    // Stops are fractions of the blur width, centred on the edge: a blur of 12 puts them at -6,
    // -2, 2 and 6. Each alpha is 1 - (3t² - 2t³) with t = stop + 0.5, so the second stop has t =
    // 1/3 and gives 1 - 7/27 = 0.740741.
    constexpr float STOPS[RINGS + 1] = { -0.5f, -1.f / 6, 1.f / 6, 0.5f };
    constexpr float ALPHAS[RINGS + 1] = { 1.f, 0.740741f, 0.259259f, 0.f };
    const int segments = CornerSegments(rr + b / 2, transform);
    const QuadColors color = QuadColors::Solid(shadow.color);
    UseTexture(nullptr);
    FillRounded(r, rr, STOPS[0] * b, segments, color, 1, t);
    BuildOutline(r, rr, STOPS[0] * b, segments, m_outlineA);
    for (int k = 1; k <= RINGS; ++k) {
        BuildOutline(r, rr, STOPS[k] * b, segments, m_outlineB);
        StripBetween(m_outlineA, m_outlineB, r, color, ALPHAS[k - 1], color, ALPHAS[k], t);
        // This ring's outer outline becomes the next one's inner outline, so each is built once;
        // BuildOutline then refills the swapped-out buffer.
        m_outlineA.swap(m_outlineB);
    }
}

void Renderer::FillCircle(Vector2 center, float radius, Color color, const Affine2D& transform)
{
    if (radius <= 0) {
        return;
    }
    RoundedRectStyle style;
    style.radius = radius;
    // A square whose corner radius is half its side is a circle, so circles share the rounded
    // rectangle's route, including its attempt at a picture.
    DrawRoundedRect({ center.x - radius, center.y - radius, 2 * radius, 2 * radius }, style, color, transform);
}

void Renderer::DrawRing(Vector2 center, float radius, float thickness, Color color, const Affine2D& transform,
                        float startDegrees, float sweepDegrees)
{
    if (thickness <= 0 || radius <= 0 || color.a <= 0 || sweepDegrees == 0) {
        return;
    }
    const float scale = ScaleOf(transform);
    const float aa = AA_HALF / scale;
    // A full turn or more, in either direction, becomes exactly one turn, so a translucent ring
    // does not overlap itself. Shorter negative sweeps keep their direction.
    const bool closed = std::fabs(sweepDegrees) >= 360;
    const float sweep = closed ? 360.f : sweepDegrees;
    const int quarterSegments = CornerSegments(radius + thickness / 2, transform);
    const int n = std::max(2, int(std::ceil(std::fabs(sweep) / 90.f * float(quarterSegments * 2))));
    // An open arc needs both end points, hence n + 1. A closed one leaves out the last, which
    // would repeat the first, and lets the strip join up instead.
    const int points = closed ? n : n + 1;
    // The radius runs along the middle of the band: radius 10 with thickness 4 covers 8 to 12.
    float inner = radius - thickness / 2, outer = radius + thickness / 2;
    float innerSolid = inner + aa, outerSolid = outer - aa;
    float alpha = 1;
    if (innerSolid > outerSolid) {
        innerSolid = outerSolid = radius;
        alpha = std::min(1.f, thickness * scale);
    }
    auto arc = [&](float rad, std::vector<Vector2>& out) {
        out.clear();
        // A band thicker than twice its radius has a negative inner radius, which would put points
        // on the opposite side of the centre; they collapse onto the centre instead.
        rad = std::max(rad, 0.f);
        for (int i = 0; i < points; ++i) {
            const float a = (startDegrees + sweep * float(i) / float(n)) * Mathf::DEG2RAD;
            out.push_back({ center.x + std::cos(a) * rad, center.y + std::sin(a) * rad });
        }
    };
    const QuadColors c = QuadColors::Solid(color);
    const Rect any { 0, 0, 1, 1 };
    UseTexture(nullptr);
    arc(inner - aa, m_outlineA);
    arc(innerSolid, m_outlineB);
    arc(outerSolid, m_outlineC);
    arc(outer + aa, m_outlineD);
    StripBetween(m_outlineA, m_outlineB, any, c, 0, c, alpha, transform, closed);
    if (outerSolid > innerSolid) {
        StripBetween(m_outlineB, m_outlineC, any, c, alpha, c, alpha, transform, closed);
    }
    StripBetween(m_outlineC, m_outlineD, any, c, alpha, c, 0, transform, closed);
}

void Renderer::DrawLine(Vector2 from, Vector2 to, float width, Color color, const Affine2D& transform, LineCap cap)
{
    if (width <= 0 || color.a <= 0) {
        return;
    }
    const float scale = ScaleOf(transform);
    float hw = width / 2;
    if (hw * scale < AA_HALF) {
        // Thinner than a pixel: draw a pixel-wide line whose strength follows the width.
        color.a *= std::min(1.f, 2 * hw * scale);
        hw = AA_HALF / scale;
    }
    const Vector2 d = Normalize(to - from);
    // Coincident end points give no direction to build sides from. A round cap still leaves a dot,
    // using the width and alpha already adjusted above; other caps draw nothing.
    if (d == Vector2 { 0, 0 }) {
        if (cap == LineCap::Round) {
            FillCircle(from, hw, color, transform);
        }
        return;
    }
    const Vector2 n { -d.y, d.x };
    m_outlineA.clear();
    if (cap == LineCap::Round) {
        // Each cap is a half circle. The first runs from the +n side of the end point round
        // through d to the -n side, the second returns around the start point, so together they
        // close one convex loop.
        const int k = 2 * CornerSegments(hw, transform);
        for (int i = 0; i <= k; ++i) {
            const float a = Mathf::PI * float(i) / float(k);
            m_outlineA.push_back(to + n * (hw * std::cos(a)) + d * (hw * std::sin(a)));
        }
        for (int i = 0; i <= k; ++i) {
            const float a = Mathf::PI * float(i) / float(k);
            m_outlineA.push_back(from - n * (hw * std::cos(a)) - d * (hw * std::sin(a)));
        }
    } else {
        // A square cap lengthens the line by half its width at each end, so a line of length 10
        // and width 6 covers 16.
        const Vector2 ext = cap == LineCap::Square ? d * hw : Vector2 { 0, 0 };
        m_outlineA.push_back(from - ext - n * hw);
        m_outlineA.push_back(to + ext - n * hw);
        m_outlineA.push_back(to + ext + n * hw);
        m_outlineA.push_back(from - ext + n * hw);
    }
    for (Vector2& p : m_outlineA) {
        p = transform.Apply(p);
    }
    // The points are now in output space, so the fringe distances are in pixels and are not
    // divided by the scale.
    FillConvexWorld(m_outlineA, color, std::min(AA_HALF, hw * scale), AA_HALF);
}

void Renderer::FillPolygon(std::span<const Vector2> points, Color color, const Affine2D& transform)
{
    if (points.size() < 3 || color.a <= 0) {
        return;
    }
    m_outlineA.clear();
    for (const Vector2& p : points) {
        m_outlineA.push_back(transform.Apply(p));
    }
    FillConvexWorld(m_outlineA, color, AA_HALF, AA_HALF);
}

void Renderer::FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color color, const Affine2D& transform)
{
    const Vector2 pts[3] = { a, b, c };
    FillPolygon(pts, color, transform);
}

void Renderer::DrawPolyline(std::span<const Vector2> points, float width, Color color, const Affine2D& transform, bool closed)
{
    if (points.size() < 2 || width <= 0 || color.a <= 0) {
        return;
    }
    // Points are transformed before the stroke is widened, so the width stays even along the line
    // under an uneven scale. The strips below therefore take an identity transform; passing the
    // real one would apply it twice.
    m_outlineA.clear();
    for (const Vector2& p : points) {
        m_outlineA.push_back(transform.Apply(p));
    }
    // Repeated points would make segments without a direction, and so without a normal. Removing
    // them can leave too few points, which is why the count is checked again.
    Dedupe(m_outlineA, closed);
    const size_t n = m_outlineA.size();
    if (n < 2 || (closed && n < 3)) {
        return;
    }
    float hw = width * ScaleOf(transform) / 2;
    if (hw < AA_HALF) {
        color.a *= std::min(1.f, 2 * hw);
        hw = AA_HALF;
    }
    const float solid = hw - AA_HALF;
    const float fringe = hw + AA_HALF;
    m_outlineB.clear();
    m_outlineC.clear();
    m_outlineD.clear();
    m_outlineE.clear();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 p = m_outlineA[i];
        Vector2 m;
        if (!closed && i == 0) {
            m = LeftNormal(p, m_outlineA[1]);
        } else if (!closed && i == n - 1) {
            m = LeftNormal(m_outlineA[i - 1], p);
        } else {
            // A joint uses the normals of both neighbouring segments so the strips meet without a
            // gap. Adding n before subtracting 1 keeps the unsigned index from wrapping below zero
            // at the first point of a closed line.
            m = Miter(LeftNormal(m_outlineA[(i + n - 1) % n], p), LeftNormal(p, m_outlineA[(i + 1) % n]));
        }
        m_outlineB.push_back(p - m * fringe);
        m_outlineC.push_back(p - m * solid);
        m_outlineD.push_back(p + m * solid);
        m_outlineE.push_back(p + m * fringe);
    }
    const QuadColors c = QuadColors::Solid(color);
    const Rect any { 0, 0, 1, 1 };
    const Affine2D identity { };
    UseTexture(nullptr);
    StripBetween(m_outlineB, m_outlineC, any, c, 0, c, 1, identity, closed);
    // A line at or below the minimum width has solid equal to zero, so its two fringes meet at the
    // centre line with no core between them.
    if (solid > 0) {
        StripBetween(m_outlineC, m_outlineD, any, c, 1, c, 1, identity, closed);
    }
    StripBetween(m_outlineD, m_outlineE, any, c, 1, c, 0, identity, closed);
}
