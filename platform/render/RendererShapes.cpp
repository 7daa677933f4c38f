#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Renderer.h"

// Shapes are built as triangle fans and strips between concentric outlines. A soft edge is a strip
// whose outer vertices are transparent, so antialiasing and blurred shadows cost a few triangles.
namespace {

constexpr int MAX_CORNER_SEGMENTS = 24;
// Half the width of the antialiasing fringe, in output pixels.
constexpr float AA_HALF = 0.5f;

using QuarterTable = std::array<std::array<Vector2, MAX_CORNER_SEGMENTS + 1>, MAX_CORNER_SEGMENTS + 1>;

// Directions on the first quarter circle for every segment count, computed once.
const QuarterTable& Quarters()
{
    static const QuarterTable table = [] {
        QuarterTable t { };
        for (int n = 1; n <= MAX_CORNER_SEGMENTS; ++n) {
            for (int k = 0; k <= n; ++k) {
                const float a = (Mathf::PI / 2) * float(k) / float(n);
                t[size_t(n)][size_t(k)] = { std::cos(a), std::sin(a) };
            }
        }
        return t;
    }();
    return table;
}

float ScaleOf(const Affine2D& t)
{
    return std::max(std::sqrt(std::fabs(t.Determinant())), 1e-6f);
}

Rect Normalised(const Rect& r)
{
    Rect n = r;
    if (n.width < 0) {
        n.x += n.width;
        n.width = -n.width;
    }
    if (n.height < 0) {
        n.y += n.height;
        n.height = -n.height;
    }
    return n;
}

bool IsUniform(const QuadColors& c)
{
    return c.bottomLeft == c.bottomRight && c.bottomLeft == c.topRight && c.bottomLeft == c.topLeft;
}

bool IsInvisible(const QuadColors& c)
{
    return c.bottomLeft.a <= 0 && c.bottomRight.a <= 0 && c.topRight.a <= 0 && c.topLeft.a <= 0;
}

Color ColorAt(const QuadColors& colors, bool uniform, const Rect& r, Vector2 p, float alpha)
{
    Color c = colors.bottomLeft;
    if (!uniform) {
        const float u = r.width > 0 ? Mathf::Clamp01((p.x - r.x) / r.width) : 0.f;
        const float v = r.height > 0 ? Mathf::Clamp01((p.y - r.y) / r.height) : 0.f;
        c = colors.At(u, v);
    }
    c.a *= alpha;
    return c;
}

Vector2 Normalize(Vector2 v)
{
    const float len = v.Length();
    return len > 1e-9f ? v / len : Vector2 { 0, 0 };
}

// Drops consecutive points closer than a hundredth of a pixel, so edge normals stay defined.
void Dedupe(std::vector<Vector2>& pts, bool closed)
{
    size_t w = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (w > 0 && Vector2::Distance(pts[w - 1], pts[i]) < 0.01f) {
            continue;
        }
        pts[w++] = pts[i];
    }
    pts.resize(w);
    if (closed && pts.size() > 1 && Vector2::Distance(pts.front(), pts.back()) < 0.01f) {
        pts.pop_back();
    }
}

float SignedArea(const std::vector<Vector2>& pts)
{
    float a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector2 p = pts[i], q = pts[(i + 1) % pts.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// Unit-distance offset of a vertex between two edges with left normals n1 and n2 (a mitre, limited).
Vector2 Miter(Vector2 n1, Vector2 n2)
{
    const float denom = 1 + (n1.x * n2.x + n1.y * n2.y);
    return (n1 + n2) / std::max(denom, 0.125f);
}

Vector2 LeftNormal(Vector2 from, Vector2 to)
{
    const Vector2 d = Normalize(to - from);
    return { -d.y, d.x };
}

} // namespace

int Renderer::CornerSegments(float radius, const Affine2D& transform) const
{
    const float pixels = radius * ScaleOf(transform);
    if (pixels <= 0.5f) {
        return 1;
    }
    return std::clamp(int(std::ceil(std::sqrt(pixels) * 1.5f)), 2, MAX_CORNER_SEGMENTS);
}

void Renderer::BuildOutline(const Rect& rect, float radius, float expand, int segments, std::vector<Vector2>& out) const
{
    out.clear();
    const auto& quarter = Quarters()[size_t(std::clamp(segments, 1, MAX_CORNER_SEGMENTS))];
    const int n = std::clamp(segments, 1, MAX_CORNER_SEGMENTS);
    const float r = radius;
    const float re = r + expand;
    const Vector2 mid = rect.Center();
    struct Corner {
        Vector2 center;
        float sx, sy;
        int turn; // quarter turns of the first-quarter directions
    };
    const Corner corners[4] = {
        { { rect.XMin() + r, rect.YMin() + r }, -1, -1, 2 },
        { { rect.XMax() - r, rect.YMin() + r }, 1, -1, 3 },
        { { rect.XMax() - r, rect.YMax() - r }, 1, 1, 0 },
        { { rect.XMin() + r, rect.YMax() - r }, -1, 1, 1 },
    };
    for (const Corner& c : corners) {
        for (int k = 0; k <= n; ++k) {
            const Vector2 q = quarter[size_t(k)];
            Vector2 d;
            switch (c.turn) {
            case 0: d = q; break;
            case 1: d = { -q.y, q.x }; break;
            case 2: d = { -q.x, -q.y }; break;
            default: d = { q.y, -q.x }; break;
            }
            // Past the corner radius the outline shrinks with square corners.
            Vector2 p = re >= 0 ? c.center + d * re : Vector2 { c.center.x + c.sx * re, c.center.y + c.sy * re };
            p.x = c.sx < 0 ? std::min(p.x, mid.x) : std::max(p.x, mid.x);
            p.y = c.sy < 0 ? std::min(p.y, mid.y) : std::max(p.y, mid.y);
            out.push_back(p);
        }
    }
}

void Renderer::UseStripTexture()
{
    // The software rasteriser fills each blended untextured triangle through a scratch surface,
    // which costs more than the pixels of a thin strip; textured triangles blend in place. The GPU
    // path keeps everything untextured, in one batch.
    UseTexture(m_softwareRaster ? m_whiteTexture.get() : nullptr);
}

void Renderer::FillRounded(const Rect& rect, float radius, float expand, int segments, const QuadColors& colors,
                           float alpha, const Affine2D& transform)
{
    BuildOutline(rect, radius, expand, segments, m_outlineE);
    const int n = std::clamp(segments, 1, MAX_CORNER_SEGMENTS);
    const int perCorner = n + 1;
    if (int(m_outlineE.size()) != 4 * perCorner) {
        return;
    }
    const bool uniform = IsUniform(colors);
    const bool shrunk = radius + expand < 0;
    const Vector2 mid = rect.Center();
    const Vector2 centers[4] = {
        { std::min(rect.XMin() + radius, mid.x), std::min(rect.YMin() + radius, mid.y) },
        { std::max(rect.XMax() - radius, mid.x), std::min(rect.YMin() + radius, mid.y) },
        { std::max(rect.XMax() - radius, mid.x), std::max(rect.YMax() - radius, mid.y) },
        { std::min(rect.XMin() + radius, mid.x), std::max(rect.YMax() - radius, mid.y) },
    };
    UseTexture(nullptr);
    Reserve(4 + 4 * perCorner, 3 * (4 * n + 10));
    int c[4];
    for (int k = 0; k < 4; ++k) {
        // Shrunk past its corners the outline is a plain rectangle: its corner points are the centres.
        const Vector2 p = shrunk ? m_outlineE[size_t(k * perCorner)] : centers[k];
        c[k] = PushVertex(transform.Apply(p), ColorAt(colors, uniform, rect, p, alpha));
    }
    const int first = c[3] + 1;
    for (const Vector2& p : m_outlineE) {
        PushVertex(transform.Apply(p), ColorAt(colors, uniform, rect, p, alpha));
    }
    PushTriangle(c[0], c[1], c[2]);
    PushTriangle(c[0], c[2], c[3]);
    if (shrunk) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        const int base = first + k * perCorner;
        for (int i = 0; i < n; ++i) {
            PushTriangle(c[k], base + i, base + i + 1);
        }
        // The side between this corner and the next.
        const int next = (k + 1) % 4;
        const int nextFirst = first + next * perCorner;
        PushTriangle(c[k], base + n, nextFirst);
        PushTriangle(c[k], nextFirst, c[next]);
    }
}

void Renderer::FillOutline(const std::vector<Vector2>& outline, Vector2 center, const Rect& colorRect,
                           const QuadColors& colors, float alpha, const Affine2D& transform)
{
    const int n = int(outline.size());
    if (n < 3) {
        return;
    }
    const bool uniform = IsUniform(colors);
    UseTexture(nullptr);
    Reserve(n + 1, n * 3);
    const int c = PushVertex(transform.Apply(center), ColorAt(colors, uniform, colorRect, center, alpha));
    const int first = c + 1;
    for (const Vector2& p : outline) {
        PushVertex(transform.Apply(p), ColorAt(colors, uniform, colorRect, p, alpha));
    }
    for (int i = 0; i < n; ++i) {
        PushTriangle(c, first + i, first + (i + 1) % n);
    }
}

void Renderer::StripBetween(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer, const Rect& colorRect,
                            const QuadColors& innerColors, float innerAlpha, const QuadColors& outerColors,
                            float outerAlpha, const Affine2D& transform, bool closed)
{
    const int n = int(std::min(inner.size(), outer.size()));
    if (n < 2) {
        return;
    }
    const bool innerUniform = IsUniform(innerColors);
    const bool outerUniform = IsUniform(outerColors);
    UseStripTexture();
    Reserve(2 * n, 6 * n);
    int firstInner = -1;
    for (int i = 0; i < n; ++i) {
        const int v = PushVertex(transform.Apply(inner[size_t(i)]),
                                 ColorAt(innerColors, innerUniform, colorRect, inner[size_t(i)], innerAlpha));
        if (i == 0) {
            firstInner = v;
        }
    }
    const int firstOuter = firstInner + n;
    for (int i = 0; i < n; ++i) {
        PushVertex(transform.Apply(outer[size_t(i)]), ColorAt(outerColors, outerUniform, colorRect, outer[size_t(i)], outerAlpha));
    }
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % n;
        PushTriangle(firstInner + i, firstOuter + i, firstOuter + j);
        PushTriangle(firstInner + i, firstOuter + j, firstInner + j);
    }
}

void Renderer::FillRect(const Rect& rect, Color color, const Affine2D& transform)
{
    FillRect(rect, QuadColors::Solid(color), transform);
}

void Renderer::FillRect(const Rect& rect, const QuadColors& colors, const Affine2D& transform)
{
    const Vector2 corners[4] = { { rect.XMin(), rect.YMin() }, { rect.XMax(), rect.YMin() },
                                 { rect.XMax(), rect.YMax() }, { rect.XMin(), rect.YMax() } };
    FillQuad(corners, colors, transform);
}

void Renderer::FillQuad(const Vector2 (&corners)[4], const QuadColors& colors, const Affine2D& transform)
{
    if (IsInvisible(colors)) {
        return;
    }
    UseTexture(nullptr);
    Reserve(4, 6);
    const int i0 = PushVertex(transform.Apply(corners[0]), colors.bottomLeft);
    const int i1 = PushVertex(transform.Apply(corners[1]), colors.bottomRight);
    const int i2 = PushVertex(transform.Apply(corners[2]), colors.topRight);
    const int i3 = PushVertex(transform.Apply(corners[3]), colors.topLeft);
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
    const Rect r = Normalised(rect);
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    const float half = std::min(r.width, r.height) / 2;
    const float radius = Mathf::Clamp(style.radius, 0, half);
    const float scale = ScaleOf(transform);
    const float aa = style.antialias ? AA_HALF / scale : 0.f;
    const int segments = CornerSegments(radius + aa, transform);
    if (style.hasShadow) {
        DrawShadow(r, radius, style.shadow, transform);
    }
    UseTexture(nullptr);
    const float bw = Mathf::Clamp(style.borderWidth, 0, half);
    const bool border = bw > 0 && style.borderColor.a > 0;
    if (!IsInvisible(fill) && !(border && bw >= half)) {
        // Under a border the fill reaches halfway into it, so no seam shows between the two.
        FillRounded(r, radius, border ? -bw + aa : -aa, segments, fill, 1, transform);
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
    r = { r.x - shadow.spread, r.y - shadow.spread, r.width + 2 * shadow.spread, r.height + 2 * shadow.spread };
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    const Affine2D t = Affine2D::Translation(shadow.offset.x, shadow.offset.y) * transform;
    const float rr = Mathf::Clamp(radius + shadow.spread, 0, std::min(r.width, r.height) / 2);
    const float scale = ScaleOf(transform);
    // A blurred edge sampled at four offsets with a smooth-step falloff reads as a Gaussian blur.
    const float b = std::max(shadow.blur, 1.f / scale);
    constexpr int RINGS = 3;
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
    const bool closed = std::fabs(sweepDegrees) >= 360;
    const float sweep = closed ? 360.f : sweepDegrees;
    const int quarterSegments = CornerSegments(radius + thickness / 2, transform);
    const int n = std::max(2, int(std::ceil(std::fabs(sweep) / 90.f * float(quarterSegments * 2))));
    const int points = closed ? n : n + 1;
    float inner = radius - thickness / 2, outer = radius + thickness / 2;
    float innerSolid = inner + aa, outerSolid = outer - aa;
    float alpha = 1;
    if (innerSolid > outerSolid) {
        innerSolid = outerSolid = radius;
        alpha = std::min(1.f, thickness * scale);
    }
    auto arc = [&](float rad, std::vector<Vector2>& out) {
        out.clear();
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
    if (d == Vector2 { 0, 0 }) {
        if (cap == LineCap::Round) {
            FillCircle(from, hw, color, transform);
        }
        return;
    }
    const Vector2 n { -d.y, d.x };
    m_outlineA.clear();
    if (cap == LineCap::Round) {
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
        const Vector2 ext = cap == LineCap::Square ? d * hw : Vector2 { 0, 0 };
        m_outlineA.push_back(from - ext - n * hw);
        m_outlineA.push_back(to + ext - n * hw);
        m_outlineA.push_back(to + ext + n * hw);
        m_outlineA.push_back(from - ext + n * hw);
    }
    for (Vector2& p : m_outlineA) {
        p = transform.Apply(p);
    }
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

void Renderer::FillConvexWorld(std::vector<Vector2>& world, Color color, float inset, float outset)
{
    Dedupe(world, true);
    const size_t n = world.size();
    if (n < 3) {
        return;
    }
    const float area = SignedArea(world);
    if (std::fabs(area) < 1e-4f) {
        return;
    }
    if (area < 0) {
        std::reverse(world.begin(), world.end());
    }
    // Counter-clockwise now, so the right-hand normal of each edge points outwards.
    m_outlineC.clear();
    m_outlineD.clear();
    Vector2 centroid { 0, 0 };
    for (size_t i = 0; i < n; ++i) {
        const Vector2 prev = world[(i + n - 1) % n], p = world[i], next = world[(i + 1) % n];
        const Vector2 m = Miter(-LeftNormal(prev, p), -LeftNormal(p, next));
        m_outlineC.push_back(p - m * inset);
        m_outlineD.push_back(p + m * outset);
        centroid += p;
    }
    centroid = centroid / float(n);
    const QuadColors c = QuadColors::Solid(color);
    const Rect any { 0, 0, 1, 1 };
    const Affine2D identity { };
    UseTexture(nullptr);
    FillOutline(m_outlineC, centroid, any, c, 1, identity);
    if (outset > 0 || inset > 0) {
        StripBetween(m_outlineC, m_outlineD, any, c, 1, c, 0, identity);
    }
}

void Renderer::DrawPolyline(std::span<const Vector2> points, float width, Color color, const Affine2D& transform, bool closed)
{
    if (points.size() < 2 || width <= 0 || color.a <= 0) {
        return;
    }
    m_outlineA.clear();
    for (const Vector2& p : points) {
        m_outlineA.push_back(transform.Apply(p));
    }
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
    if (solid > 0) {
        StripBetween(m_outlineC, m_outlineD, any, c, 1, c, 1, identity, closed);
    }
    StripBetween(m_outlineD, m_outlineE, any, c, 1, c, 0, identity, closed);
}
