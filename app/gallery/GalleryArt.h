#pragma once
#include <memory>

struct Sprite;
class Texture;

// Pictures for the UI gallery, drawn from shapes at start-up (no image files). Each answers none
// when no renderer is running, and the widgets then show their plain colours.
class GalleryArt {
public:
    // A white rounded panel with a darker rim, nine-sliced (corners keep their size).
    static std::shared_ptr<Sprite> SlicedPanel();
    // A white disc with a soft edge, for round fills and dots.
    static std::shared_ptr<Sprite> Disc();
    // A 16:9 test card standing in for a video frame.
    static std::shared_ptr<Texture> VideoFrame();
};
