#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

// Copies the software rasteriser makes slowly, made here straight onto the output surface with the
// rasteriser's own arithmetic, so the pixels are the same bit for bit:
//
// - A picture copied blended and faded by an alpha below 255 (a popup panel fading in, the lane
//   under a falling block fading out). The rasteriser does that in its slowest blitter, several
//   times the cost of the same copy unfaded. Its stretched copies take the nearest texel in 16.16
//   steps from half a step in, and so does this.
// - A texture stretched over an axis-aligned quad that changes size from frame to frame (a tile
//   popping, a label growing), which would otherwise go through the rasteriser's textured
//   triangles. Each pixel takes the texel under its centre, tinted and blended, exactly as those
//   triangles take it (with the texture coordinates the renderer gives them), at a fraction of
//   their cost.
//
// Texels are read a strip of rows at a time, which the rasteriser allows of render targets only;
// the software path makes its textures so. A copy cut to a clip lands on the whole copy's pixels.
// Works on an ARGB8888 output, the format the headless output is made in; anything else is left
// to the rasteriser.
class DirectCopy {
public:
    // The surface the renderer draws into while no target is set; null leaves every copy to SDL.
    void SetOutput(SDL_Surface* output) { m_output = output; }

    // The faded picture copy: `src` of an ARGB8888 render target over `dst`, cut to `clip` (none
    // when null), when it is one this does: blended, colour unchanged, alpha below 255, the output
    // the current target. False (nothing drawn) otherwise.
    bool TryFaded(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                  const SDL_Rect* clip, SDL_BlendMode blend, SDL_Color color);
    // The stretched quad: `src` of an ARGB8888 or ABGR8888 render target, tinted, blended over
    // `dst`, cut to `clip`. False (nothing drawn) when the output is not the current target or the
    // texels cannot be read.
    bool TryStretch(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                    const SDL_Rect* clip, SDL_Color tint);

    // The rasteriser's blend of `count` texels (ARGB8888), tinted, over `pixels`.
    static void BlendRow(const uint32_t* texels, uint32_t* pixels, int count, SDL_Color tint);

private:
    enum class Sampling {
        HalfStep, // the rasteriser's stretched copy
        Centre,   // the rasteriser's textured triangles
    };
    bool Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect* clip,
              SDL_Color tint, Sampling sampling);

    SDL_Surface* m_output { nullptr };
    std::vector<uint32_t> m_rows; // a strip of the texture, read from it
    std::vector<int> m_columns; // the texel column of each pixel across a stretched copy
    std::vector<uint32_t> m_row; // one row of a stretched copy's texels
};
