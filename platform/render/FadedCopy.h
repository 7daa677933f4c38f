#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

// A picture copied blended and faded by an alpha below 255 (a popup panel fading in, the lane under
// a falling block fading out): the software rasteriser does that texel by texel in its slowest
// blitter, several times the cost of the same copy unfaded. This does it over the output surface
// directly, the picture read a few rows at a time (so it must be a render target), writing exactly
// the pixels the rasteriser's copy of the whole picture would: the same blend, and when stretched
// the same nearest texels (16.16 steps from half a step in). A copy cut to a clip lands on the
// pixels of the whole copy.
//
// Works on 32-bit ARGB8888 pictures and output, the formats pictures and the headless output are
// made in; anything else is left to the rasteriser.
class FadedCopy {
public:
    // The surface the renderer draws into while no target is set; null leaves every copy to SDL.
    void SetOutput(SDL_Surface* output) { m_output = output; }

    // Copies `src` of the texture over `dst` of the output, cut to `clip` (none when null), when the
    // copy is one this does: blended, colour unchanged, alpha below 255, the output the current
    // target. False (nothing drawn) otherwise.
    bool TryCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                 const SDL_Rect* clip, SDL_BlendMode blend, SDL_Color color);

    // The rasteriser's blend of `count` texels faded by `alpha` (below 255) over `pixels`.
    static void BlendRow(const uint32_t* texels, uint32_t* pixels, int count, uint8_t alpha);

private:
    SDL_Surface* m_output { nullptr };
    std::vector<uint32_t> m_rows; // a strip of the picture, read from it
    std::vector<int> m_columns; // the texel column of each pixel across a stretched copy
    std::vector<uint32_t> m_row; // one row of a stretched copy's texels
};
