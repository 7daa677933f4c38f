#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/runtime/Affine2D.h"

// Small geometry helpers shared by the renderer's shape builders; internal to platform/render.
namespace ShapeMath {

constexpr int MAX_CORNER_SEGMENTS = 24;
// Half the width of the antialiasing fringe, in output pixels.
constexpr float AA_HALF = 0.5f;

using QuarterTable = std::array<std::array<Vector2, MAX_CORNER_SEGMENTS + 1>, MAX_CORNER_SEGMENTS + 1>;

// Directions on the first quarter circle for every segment count, computed once.
inline const QuarterTable& Quarters()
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

inline float ScaleOf(const Affine2D& t)
{
    return std::max(std::sqrt(std::fabs(t.Determinant())), 1e-6f);
}

inline Rect Normalised(const Rect& r)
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

inline bool IsUniform(const QuadColors& c)
{
    return c.bottomLeft == c.bottomRight && c.bottomLeft == c.topRight && c.bottomLeft == c.topLeft;
}

inline bool IsInvisible(const QuadColors& c)
{
    return c.bottomLeft.a <= 0 && c.bottomRight.a <= 0 && c.topRight.a <= 0 && c.topLeft.a <= 0;
}

inline Color ColorAt(const QuadColors& colors, bool uniform, const Rect& r, Vector2 p, float alpha)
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

inline Vector2 Normalize(Vector2 v)
{
    const float len = v.Length();
    return len > 1e-9f ? v / len : Vector2 { 0, 0 };
}

// Drops consecutive points closer than a hundredth of a pixel, so edge normals stay defined.
inline void Dedupe(std::vector<Vector2>& pts, bool closed)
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

inline float SignedArea(const std::vector<Vector2>& pts)
{
    float a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector2 p = pts[i], q = pts[(i + 1) % pts.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// Unit-distance offset of a vertex between two edges with left normals n1 and n2 (a mitre, limited).
inline Vector2 Miter(Vector2 n1, Vector2 n2)
{
    const float denom = 1 + (n1.x * n2.x + n1.y * n2.y);
    return (n1 + n2) / std::max(denom, 0.125f);
}

inline Vector2 LeftNormal(Vector2 from, Vector2 to)
{
    const Vector2 d = Normalize(to - from);
    return { -d.y, d.x };
}

} // namespace ShapeMath
