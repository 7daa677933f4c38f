#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// What lies beneath a popup's dim: a translucent fill over the whole output (the scrim) with the
// board drawn below it. Retained drawing keeps the output's pixels under the scrim here, so a frame
// that fades the dim or moves the panel above it recomposes from them (one blend per pixel)
// instead of redrawing the board, and a frame where something under the dim moved redraws only
// that spot into the layer.
//
// Works on 32-bit ARGB8888 surfaces, the format the headless output is made in.
class ScrimLayer {
public:
    bool IsValid() const { return m_valid; }
    void Invalidate() { m_valid = false; }
    // How many of the last frame's calls (from the first) the layer holds the pixels of.
    size_t UnderlayCalls() const { return m_underlayCalls; }
    void SetUnderlayCalls(size_t calls)
    {
        m_underlayCalls = calls;
        m_valid = true;
    }

    // Copies `rect` of the surface into the layer; the whole surface when null, which sizes the
    // layer (allocating only when the size changes). False when the surface is not ARGB8888.
    bool Capture(const SDL_Surface& from, const SDL_Rect* rect);
    // Gives the pixels back (a whole output's worth) once no popup needs them; the next whole
    // capture sizes the layer again.
    void Release();
    bool HoldsPixels() const { return m_pixels != nullptr; }
    // Writes the layer into `rect` of the surface with `scrim` blended over it, the pixels a
    // blended fill of that colour over the layer's pixels makes.
    void Compose(SDL_Surface& to, const SDL_Rect& rect, SDL_Color scrim) const;

private:
    std::unique_ptr<uint32_t[]> m_pixels;
    int m_width { 0 };
    int m_height { 0 };
    size_t m_underlayCalls { 0 };
    bool m_valid { false };
};
