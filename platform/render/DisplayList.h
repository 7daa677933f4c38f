#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

class DirectCopy;

// The output calls of one frame on the software rasteriser, kept so the next frame can be compared
// with it. A frame that makes the same calls as the last leaves the output as it is; one that
// differs redraws only the rectangles the differing calls cover, replaying every call that touches
// them, in order, clipped to them (each call's pixels do not depend on its clip, so a rectangle
// redrawn this way holds what a whole redraw would put there).
//
// A texture is named with a version that changes whenever its pixels do, so a call on a changed or
// re-made texture never compares equal to one on the old pixels.
class DisplayList {
public:
    enum class Kind : uint8_t { Geometry, Fill, Copy };
    struct Op {
        Kind kind { Kind::Geometry };
        SDL_Texture* texture { nullptr };
        uint64_t textureVersion { 0 };
        SDL_BlendMode blend { SDL_BLENDMODE_BLEND };
        bool clipped { false };
        SDL_Rect clip { };
        SDL_Rect bounds { }; // output pixels the call may touch
        SDL_Rect src { };
        SDL_Rect dst { };
        SDL_Color color { 255, 255, 255, 255 };
        // A copy standing for the textured triangles of a stretched quad: each pixel takes the texel
        // under its centre, as the triangles do, not the rasteriser's copy's (DirectCopy).
        bool centred { false };
        uint32_t firstVertex { 0 };
        uint32_t vertexCount { 0 };
        uint32_t firstIndex { 0 };
        uint32_t indexCount { 0 };
    };
    static constexpr int MAX_DIRTY_RECTS = 4;
    // Calls [begin, end) of a list.
    struct Range {
        size_t begin { 0 };
        size_t end { 0 };
    };

    // Room for a busy frame, so recording one does not allocate.
    DisplayList();
    void Clear();
    bool IsEmpty() const { return m_ops.empty(); }
    size_t Size() const { return m_ops.size(); }
    Range All() const { return { 0, m_ops.size() }; }
    const Op& At(size_t index) const { return m_ops[index]; }
    // `clip` null for none; bounds are clipped to the output of the given size.
    void AddGeometry(SDL_Texture* texture, uint64_t version, bool unblended, const SDL_Rect* clip, const SDL_Vertex* vertices,
                     int vertexCount, const int* indices, int indexCount, int outputWidth, int outputHeight);
    void AddFill(const SDL_Rect& rect, SDL_Color color, const SDL_Rect* clip);
    void AddCopy(SDL_Texture* texture, uint64_t version, SDL_BlendMode blend, const SDL_Rect* src, const SDL_Rect& dst,
                 SDL_Color color, const SDL_Rect* clip);
    // A blended, tinted copy of `src` stretched over `dst` the way textured triangles sample it.
    void AddStretch(SDL_Texture* texture, uint64_t version, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color tint,
                    const SDL_Rect* clip);
    bool References(SDL_Texture* texture) const;
    // Whether call `index` of this list and of `previous` draw the same (false past either's end).
    bool SameCall(const DisplayList& previous, size_t index) const
    {
        return index < m_ops.size() && index < previous.m_ops.size() && Same(previous, index, index);
    }

    // The last call that dims the whole output with a translucent fill (a popup's scrim), or -1.
    int FindScrim(int outputWidth, int outputHeight) const;

    // The rectangles (at most MAX_DIRTY_RECTS) where this list draws differently from `previous`.
    int DirtyRects(const DisplayList& previous, SDL_Rect (&out)[MAX_DIRTY_RECTS]) const
    {
        return DirtyRects(previous, out, All(), previous.All());
    }
    // The same for some of the calls of each list: `mine` of this one against `theirs` of `previous`.
    int DirtyRects(const DisplayList& previous, SDL_Rect (&out)[MAX_DIRTY_RECTS], Range mine, Range theirs) const;
    // Joins rectangles that overlap until none do, so a pixel is redrawn once; answers the new count.
    static int JoinOverlapping(SDL_Rect* rects, int count);
    // Replays the calls (of `calls`, every call when not given) that touch `area` (everywhere when
    // null), clipped to it.
    // Copies it can make go through `direct` when given (DirectCopy), the rest through the rasteriser.
    void Replay(SDL_Renderer* renderer, const SDL_Rect* area, DirectCopy* direct = nullptr) const { Replay(renderer, area, All(), direct); }
    void Replay(SDL_Renderer* renderer, const SDL_Rect* area, Range calls, DirectCopy* direct = nullptr) const;
    // A copy of `src` of the texture over `dst`, cut to `clip` (none when null), landing where the
    // same copy uncut does wherever the cut can be exact.
    static void CopyClipped(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                            const SDL_Rect* clip);
    // The rasteriser's geometry call, in as many calls as keep its blend mode for every triangle
    // (see the definition). Answers 0, or what a failing call answered.
    static int DrawGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount);

private:
    bool Same(const DisplayList& other, size_t mine, size_t theirs) const;
    static void Play(SDL_Renderer* renderer, const DisplayList& list, const Op& op, const SDL_Rect* area, DirectCopy* direct);

    std::vector<Op> m_ops;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
};
