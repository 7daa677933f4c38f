#include "platform/render/DisplayList.h"

#include "platform/render/DirectCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out)
{
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

long Area(const SDL_Rect& r) { return long(r.w) * long(r.h); }

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

} // namespace

DisplayList::DisplayList()
{
    m_ops.reserve(512);
    m_vertices.reserve(8192);
    m_indices.reserve(16384);
}

void DisplayList::Clear()
{
    m_ops.clear();
    m_vertices.clear();
    m_indices.clear();
}

void DisplayList::AddGeometry(SDL_Texture* texture, uint64_t version, bool unblended, const SDL_Rect* clip,
                              const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                              int outputWidth, int outputHeight)
{
    if (vertexCount <= 0 || indexCount <= 0) {
        return;
    }
    Op op;
    op.kind = Kind::Geometry;
    op.texture = texture;
    op.textureVersion = version;
    op.blend = unblended ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    op.clipped = clip != nullptr;
    op.clip = clip ? *clip : SDL_Rect { };
    op.firstVertex = uint32_t(m_vertices.size());
    op.vertexCount = uint32_t(vertexCount);
    op.firstIndex = uint32_t(m_indices.size());
    op.indexCount = uint32_t(indexCount);
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (int i = 0; i < vertexCount; ++i) {
        x0 = std::min(x0, vertices[i].position.x);
        x1 = std::max(x1, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y);
        y1 = std::max(y1, vertices[i].position.y);
    }
    // A pixel of margin: the rasteriser's own rounding may reach the pixel past an edge.
    SDL_Rect box { int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, 0, 0 };
    box.w = int(std::ceil(x1)) + 1 - box.x + 1;
    box.h = int(std::ceil(y1)) + 1 - box.y + 1;
    const SDL_Rect output { 0, 0, outputWidth, outputHeight };
    if (!Intersect(box, output, op.bounds) || (clip && !Intersect(op.bounds, *clip, op.bounds))) {
        return; // draws nothing
    }
    m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    m_indices.insert(m_indices.end(), indices, indices + indexCount);
    m_ops.push_back(op);
}

void DisplayList::AddFill(const SDL_Rect& rect, SDL_Color color, const SDL_Rect* clip)
{
    Op op;
    op.kind = Kind::Fill;
    op.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    op.color = color;
    op.dst = rect;
    op.clipped = clip != nullptr;
    op.clip = clip ? *clip : SDL_Rect { };
    op.bounds = rect;
    if (clip && !Intersect(rect, *clip, op.bounds)) {
        return;
    }
    m_ops.push_back(op);
}

void DisplayList::AddCopy(SDL_Texture* texture, uint64_t version, SDL_BlendMode blend, const SDL_Rect* src,
                          const SDL_Rect& dst, SDL_Color color, const SDL_Rect* clip)
{
    Op op;
    op.kind = Kind::Copy;
    op.texture = texture;
    op.textureVersion = version;
    op.blend = blend;
    op.color = color;
    op.dst = dst;
    if (src) {
        op.src = *src;
    } else {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        op.src = { 0, 0, w, h };
    }
    op.clipped = clip != nullptr;
    op.clip = clip ? *clip : SDL_Rect { };
    op.bounds = dst;
    if (clip && !Intersect(dst, *clip, op.bounds)) {
        return;
    }
    m_ops.push_back(op);
}

bool DisplayList::References(SDL_Texture* texture) const
{
    return std::any_of(m_ops.begin(), m_ops.end(), [texture](const Op& op) { return op.texture == texture; });
}

void DisplayList::AddStretch(SDL_Texture* texture, uint64_t version, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color tint,
                             const SDL_Rect* clip)
{
    const size_t before = m_ops.size();
    AddCopy(texture, version, SDL_BLENDMODE_BLEND, &src, dst, tint, clip);
    if (m_ops.size() > before) {
        m_ops.back().centred = true;
    }
}

bool DisplayList::Same(const DisplayList& other, size_t mine, size_t theirs) const
{
    const Op& a = m_ops[mine];
    const Op& b = other.m_ops[theirs];
    if (a.kind != b.kind || a.texture != b.texture || a.textureVersion != b.textureVersion || a.blend != b.blend
        || a.clipped != b.clipped || (a.clipped && !SameRect(a.clip, b.clip)) || !SameRect(a.bounds, b.bounds)) {
        return false;
    }
    switch (a.kind) {
    case Kind::Fill: return SameColor(a.color, b.color) && SameRect(a.dst, b.dst);
    case Kind::Copy:
        return SameColor(a.color, b.color) && SameRect(a.dst, b.dst) && SameRect(a.src, b.src) && a.centred == b.centred;
    case Kind::Geometry:
        return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount
            && std::memcmp(&m_vertices[a.firstVertex], &other.m_vertices[b.firstVertex], sizeof(SDL_Vertex) * a.vertexCount) == 0
            && std::memcmp(&m_indices[a.firstIndex], &other.m_indices[b.firstIndex], sizeof(int) * a.indexCount) == 0;
    }
    return false;
}

int DisplayList::FindScrim(int outputWidth, int outputHeight) const
{
    for (size_t i = m_ops.size(); i-- > 0;) {
        const Op& op = m_ops[i];
        if (op.kind == Kind::Fill && op.blend == SDL_BLENDMODE_BLEND && op.color.a > 0 && op.bounds.x <= 0
            && op.bounds.y <= 0 && op.bounds.x + op.bounds.w >= outputWidth && op.bounds.y + op.bounds.h >= outputHeight) {
            return int(i);
        }
    }
    return -1;
}

int DisplayList::JoinOverlapping(SDL_Rect* rects, int count)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < count && !merged; ++i) {
            for (int j = i + 1; j < count && !merged; ++j) {
                if (SDL_HasIntersection(&rects[i], &rects[j])) {
                    rects[i] = Union(rects[i], rects[j]);
                    rects[j] = rects[--count];
                    merged = true;
                }
            }
        }
    }
    return count;
}

int DisplayList::DirtyRects(const DisplayList& previous, SDL_Rect (&out)[MAX_DIRTY_RECTS], Range mine, Range theirs) const
{
    // Indices below are relative to each range's start.
    const size_t n = mine.end - mine.begin, m = theirs.end - theirs.begin;
    const size_t a0 = mine.begin, b0 = theirs.begin;
    auto same = [&](size_t i, size_t j) { return Same(previous, a0 + i, b0 + j); };
    size_t head = 0;
    while (head < n && head < m && same(head, head)) {
        ++head;
    }
    size_t tail = 0;
    while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) {
        ++tail;
    }
    int count = 0;
    auto add = [&](SDL_Rect r) {
        if (r.w <= 0 || r.h <= 0) {
            return;
        }
        // Join the rectangle it meets, else start one; past the limit, join the one it grows least.
        for (int i = 0; i < count; ++i) {
            if (SDL_HasIntersection(&out[i], &r)) {
                out[i] = Union(out[i], r);
                return;
            }
        }
        if (count < MAX_DIRTY_RECTS) {
            out[count++] = r;
            return;
        }
        int best = 0;
        long bestGrowth = -1;
        for (int i = 0; i < count; ++i) {
            const long growth = Area(Union(out[i], r)) - Area(out[i]);
            if (bestGrowth < 0 || growth < bestGrowth) {
                best = i;
                bestGrowth = growth;
            }
        }
        out[best] = Union(out[best], r);
    };
    // Walk both middles together: equal calls are skipped; a call present in one list only (a
    // block appeared, a page closed) is found by looking a few calls ahead in the other.
    constexpr size_t LOOKAHEAD = 16;
    size_t i = head, j = head;
    const size_t iEnd = n - tail, jEnd = m - tail;
    while (i < iEnd || j < jEnd) {
        if (i < iEnd && j < jEnd && same(i, j)) {
            ++i;
            ++j;
            continue;
        }
        size_t skipOld = 0, skipNew = 0;
        for (size_t k = 1; k <= LOOKAHEAD && !skipOld && !skipNew; ++k) {
            if (i < iEnd && j + k < jEnd && same(i, j + k)) {
                skipOld = k; // old calls j .. j+k-1 are gone
            } else if (j < jEnd && i + k < iEnd && same(i + k, j)) {
                skipNew = k; // new calls i .. i+k-1 are new
            }
        }
        if (skipOld) {
            for (size_t k = 0; k < skipOld; ++k) {
                add(previous.m_ops[b0 + j + k].bounds);
            }
            j += skipOld;
        } else if (skipNew) {
            for (size_t k = 0; k < skipNew; ++k) {
                add(m_ops[a0 + i + k].bounds);
            }
            i += skipNew;
        } else {
            // Changed in place (or beyond the look-ahead): both versions are dirty.
            if (i < iEnd) {
                add(m_ops[a0 + i++].bounds);
            }
            if (j < jEnd) {
                add(previous.m_ops[b0 + j++].bounds);
            }
        }
    }
    // Joined rectangles may now overlap each other.
    return JoinOverlapping(out, count);
}

void DisplayList::Play(SDL_Renderer* renderer, const DisplayList& list, const Op& op, const SDL_Rect* area, DirectCopy* direct)
{
    SDL_Rect clip;
    const SDL_Rect* use = nullptr;
    if (op.clipped && area) {
        if (!Intersect(op.clip, *area, clip)) {
            return;
        }
        use = &clip;
    } else if (op.clipped) {
        use = &op.clip;
    } else if (area) {
        use = area;
    }
    SDL_RenderSetClipRect(renderer, use);
    switch (op.kind) {
    case Kind::Geometry:
        SDL_SetRenderDrawBlendMode(renderer, op.blend);
        DrawGeometry(renderer, op.texture, &list.m_vertices[op.firstVertex], int(op.vertexCount),
                     &list.m_indices[op.firstIndex], int(op.indexCount));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        break;
    case Kind::Fill:
        SDL_SetRenderDrawBlendMode(renderer, op.blend);
        SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
        SDL_RenderFillRect(renderer, &op.dst);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        break;
    case Kind::Copy:
        if (direct && (op.centred ? direct->TryStretch(renderer, op.texture, op.src, op.dst, use, op.color)
                                  : direct->TryFaded(renderer, op.texture, op.src, op.dst, use, op.blend, op.color))) {
            break;
        }
        // Geometry calls take their tint from the vertices, so the modes stay set for the next copy.
        SDL_SetTextureBlendMode(op.texture, op.blend);
        SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
        SDL_SetTextureAlphaMod(op.texture, op.color.a);
        CopyClipped(renderer, op.texture, op.src, op.dst, use);
        break;
    }
}

namespace {

// The texels [first, first + span) of a copy of `count` texels from `from` stretched over `size`
// pixels at `at` that land on the pixels [v0, v1): the nearest texel of each pixel, reckoned as the
// rasteriser reckons it (the 16.16 step from half a step in).
void TexelsOnPixels(int from, int count, int at, int size, int v0, int v1, int& first, int& span)
{
    if (count == size || count == 1) {
        first = count == 1 ? from : from + (v0 - at);
        span = count == 1 ? 1 : v1 - v0;
        return;
    }
    const int64_t step = (int64_t(count) << 16) / size;
    const int64_t lo = (step / 2 + int64_t(v0 - at) * step) >> 16;
    const int64_t hi = (step / 2 + int64_t(v1 - 1 - at) * step) >> 16;
    first = from + int(lo);
    span = int(hi - lo) + 1;
}

} // namespace

void DisplayList::CopyClipped(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                              const SDL_Rect* clip)
{
    SDL_RenderSetClipRect(renderer, clip);
    if (src.w == dst.w && src.h == dst.h) {
        SDL_RenderCopy(renderer, texture, &src, &dst);
        return;
    }
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) {
        return; // nothing to copy, as the rasteriser itself would have it
    }
    SDL_Rect output { 0, 0, 0, 0 };
    const bool knowsOutput = SDL_GetRendererOutputSize(renderer, &output.w, &output.h) == 0;
    // The rasteriser cuts a stretched copy to the clip by scaling the rectangles, which rounds the
    // texels' rows and columns differently from the whole copy. Along an axis copied at its own
    // size, or stretched from a single texel, the cut is exact in whole pixels; done here, the
    // clipped copy lands on the pixels of the whole one.
    const bool exact = (src.w == dst.w || src.w == 1) && (src.h == dst.h || src.h == 1);
    const SDL_Rect* cut = clip ? clip : (knowsOutput && exact ? &output : nullptr);
    SDL_Rect visible;
    if (exact && cut) {
        if (!SDL_IntersectRect(&dst, cut, &visible)) {
            return;
        }
        SDL_Rect part;
        TexelsOnPixels(src.x, src.w, dst.x, dst.w, visible.x, visible.x + visible.w, part.x, part.w);
        TexelsOnPixels(src.y, src.h, dst.y, dst.h, visible.y, visible.y + visible.h, part.y, part.h);
        SDL_RenderCopy(renderer, texture, &part, &visible);
        return;
    }
    // Stretched along an axis: a copy reaching past the output is stretched whole by the
    // rasteriser into a scratch surface of its size (a popup panel scaling in: a megabyte, every
    // frame). Cut to the output first, at the texels the whole copy puts on its edge, it fits;
    // the cut depends on the output alone, so every frame cuts it alike.
    SDL_Rect part = src;
    visible = dst;
    if (knowsOutput && !SDL_IntersectRect(&dst, &output, &visible)) {
        return;
    }
    if (visible.w != dst.w || visible.h != dst.h) {
        TexelsOnPixels(src.x, src.w, dst.x, dst.w, visible.x, visible.x + visible.w, part.x, part.w);
        TexelsOnPixels(src.y, src.h, dst.y, dst.h, visible.y, visible.y + visible.h, part.y, part.h);
    }
    SDL_RenderCopy(renderer, texture, &part, &visible);
}

namespace {

// Whether the software rasteriser takes the triangle (k0, k1, k2) with the one before it (`prev`)
// for an untextured rectangle of one colour: the two share an edge, each has a right angle at its
// third corner between the shared edge's ends (the top-left and bottom-right corners as the
// rasteriser picks them), and all four corners have the same colour.
bool RasteriserSeesRectangle(const SDL_Vertex* v, const int (&prev)[3], int k0, int k1, int k2)
{
    int shared = 0;
    for (const int p : prev) {
        shared += (p == k0 || p == k1 || p == k2) ? 1 : 0;
    }
    if (shared != 2) {
        return false;
    }
    auto x = [v](int k) { return v[k].position.x; };
    auto y = [v](int k) { return v[k].position.y; };
    const int topLeft = (x(k0) <= x(k1) && y(k0) <= y(k1)) ? ((x(k0) <= x(k2) && y(k0) <= y(k2)) ? k0 : k2)
                                                          : ((x(k1) <= x(k2) && y(k1) <= y(k2)) ? k1 : k2);
    const int bottomRight = (x(k0) >= x(k1) && y(k0) >= y(k1)) ? ((x(k0) >= x(k2) && y(k0) >= y(k2)) ? k0 : k2)
                                                              : ((x(k1) >= x(k2) && y(k1) >= y(k2)) ? k1 : k2);
    auto third = [&](const int (&t)[3]) {
        return (t[0] != topLeft && t[0] != bottomRight) ? t[0] : ((t[1] != topLeft && t[1] != bottomRight) ? t[1] : t[2]);
    };
    const int mine[3] = { k0, k1, k2 };
    const int corners[2] = { third(mine), third(prev) };
    for (const int c : corners) {
        const bool square = (x(topLeft) == x(c) && y(bottomRight) == y(c)) || (y(topLeft) == y(c) && x(bottomRight) == x(c));
        if (!square) {
            return false;
        }
    }
    auto sameColour = [v, topLeft](int k) { return std::memcmp(&v[k].color, &v[topLeft].color, sizeof(SDL_Color)) == 0; };
    return sameColour(bottomRight) && sameColour(corners[0]) && sameColour(corners[1]);
}

} // namespace

int DisplayList::DrawGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount)
{
    if (texture || !indices) {
        return SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount);
    }
    // The software rasteriser fills an untextured rectangle it finds among the triangles (pairs of
    // them, in order) blended, and leaves blending on for the triangles after it until the call
    // returns: opaque triangles then each blend through a scratch surface, an allocation apiece.
    // Ending the call after each such rectangle keeps the caller's mode; the next call pairs the
    // triangles from there exactly as the one call would have.
    int result = 0;
    int start = 0;
    int prev[3] = { -1, -1, -1 };
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int k0 = indices[i], k1 = indices[i + 1], k2 = indices[i + 2];
        if (prev[0] != -1 && RasteriserSeesRectangle(vertices, prev, k0, k1, k2)) {
            const int rc = SDL_RenderGeometry(renderer, nullptr, vertices, vertexCount, indices + start, i + 3 - start);
            result = result != 0 ? result : rc;
            start = i + 3;
            prev[0] = -1;
            continue;
        }
        prev[0] = k0;
        prev[1] = k1;
        prev[2] = k2;
    }
    if (start < indexCount) {
        const int rc = SDL_RenderGeometry(renderer, nullptr, vertices, vertexCount, indices + start, indexCount - start);
        result = result != 0 ? result : rc;
    }
    return result;
}

void DisplayList::Replay(SDL_Renderer* renderer, const SDL_Rect* area, Range calls, DirectCopy* direct) const
{
    for (size_t i = calls.begin; i < calls.end && i < m_ops.size(); ++i) {
        const Op& op = m_ops[i];
        if (area && !SDL_HasIntersection(&op.bounds, area)) {
            continue;
        }
        Play(renderer, *this, op, area, direct);
    }
}
