/*
 * Turns rounded rectangles and convex polygons into vertices and triangles for the renderer's
 * batch. An outline is first computed as a list of points, then either filled around inner points
 * or joined to a second outline by a strip. Outlines are matched by index, so two that are to be
 * joined must be built with the same segment count. The fills set their texture, reserve room and
 * then push, and they compute triangle indices on the basis that PushVertex hands out consecutive
 * numbers. Member outline vectors serve as scratch space that later calls overwrite.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/ShapeMath.h"

// Shapes are built as triangle fans and strips between concentric outlines. A soft edge is a strip
// whose outer vertices are transparent, so antialiasing and blurred shadows cost a few triangles.
using namespace ShapeMath;

// Segments grow with the square root of the on-screen radius, so large corners gain detail slowly.
// A radius of 16 at scale 1 gives ceil(4 * 1.5) = 6 before the clamp; at half a pixel or less one
// segment is enough.
int Renderer::CornerSegments(float radius, const Affine2D& transform) const
{
    const float pixels = radius * ScaleOf(transform);
    if (pixels <= 0.5f) {
        return 1;
    }
    return std::clamp(int(std::ceil(std::sqrt(pixels) * 1.5f)), 2, MAX_CORNER_SEGMENTS);
}

// Writes n + 1 points for each of four corners, starting at XMin, YMin and going through XMax,
// YMin. The count depends on the clamped segments alone, even where points coincide, which keeps
// outlines of different expand values paired index for index.
void Renderer::BuildOutline(const Rect& rect, float radius, float expand, int segments, std::vector<Vector2>& out) const
{
    out.clear();
    const auto& quarter = Quarters()[size_t(std::clamp(segments, 1, MAX_CORNER_SEGMENTS))];
    const int n = std::clamp(segments, 1, MAX_CORNER_SEGMENTS);
    const float r = radius;
    // Corner centres stay put and only the radius changes, so the outlines are concentric: radius
    // 8 with expand -3 gives arcs of radius 5.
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
            // No corner may cross the middle, or a deep inset would turn the outline inside out.
            // For x from 0 to 10, radius 2 and expand -7, the left corner would land at 7 and the
            // right at 3; both stop at 5.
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
    // Held at the middle like the outline points, so a radius over half a side doesn't make the
    // centres swap places.
    const Vector2 centers[4] = {
        { std::min(rect.XMin() + radius, mid.x), std::min(rect.YMin() + radius, mid.y) },
        { std::max(rect.XMax() - radius, mid.x), std::min(rect.YMin() + radius, mid.y) },
        { std::max(rect.XMax() - radius, mid.x), std::max(rect.YMax() - radius, mid.y) },
        { std::min(rect.XMin() + radius, mid.x), std::max(rect.YMax() - radius, mid.y) },
    };
    UseTexture(nullptr);
    // Two triangles for the core, n for each corner fan and two for each of the four sides: 4n +
    // 10 in all.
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
    // The two core triangles already cover the whole rectangle here, since the centres were taken
    // from its corner points.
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

// The fan closes on itself, so every outline edge must be visible from the center or triangles
// will overlap or spill outside.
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
    // Unequal outlines are joined only as far as the shorter one goes.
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
    // An open strip leaves out the quad that would join the last pair of points back to the first.
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % n;
        PushTriangle(firstInner + i, firstOuter + i, firstOuter + j);
        PushTriangle(firstInner + i, firstOuter + j, firstInner + j);
    }
}

// Points are already in world space, hence the identity transform below. The caller's vector is
// modified: duplicates go and the order may be reversed. It must not be m_outlineC or m_outlineD,
// which are cleared before it is read.
void Renderer::FillConvexWorld(std::vector<Vector2>& world, Color color, float inset, float outset)
{
    Dedupe(world, true);
    // Counted after the duplicates are gone, because a zero-length edge has no direction to take a
    // normal from.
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
        // Each vertex moves along the joined outward normals of its two edges, inwards by inset
        // for the solid fill and outwards by outset for the transparent rim.
        const Vector2 m = Miter(-LeftNormal(prev, p), -LeftNormal(p, next));
        m_outlineC.push_back(p - m * inset);
        m_outlineD.push_back(p + m * outset);
        centroid += p;
    }
    // The mean of the vertices lies inside a convex polygon, which makes it a valid fan center.
    centroid = centroid / float(n);
    const QuadColors c = QuadColors::Solid(color);
    const Rect any { 0, 0, 1, 1 };
    const Affine2D identity { };
    UseTexture(nullptr);
    FillOutline(m_outlineC, centroid, any, c, 1, identity);
    // Alpha falls from 1 to 0 across inset plus outset; with both at zero the edge stays hard and
    // needs no strip.
    if (outset > 0 || inset > 0) {
        StripBetween(m_outlineC, m_outlineD, any, c, 1, c, 0, identity);
    }
}

