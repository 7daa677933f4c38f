#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector.h"

// Maps a reference layout (1080 × 1920 portrait) onto any window, on a root canvas's object.
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class MatchMode {
        // Blends between fitting the width (0) and the height (1), in log space.
        MatchWidthOrHeight,
        // The whole reference area stays visible: the canvas grows along the longer axis.
        Expand,
        // The reference area fills the screen: the canvas is cut along the shorter axis.
        Shrink,
    };

    static constexpr Vector2 REFERENCE_RESOLUTION { 1080, 1920 };

    ScaleMode scaleMode { ScaleMode::ScaleWithScreenSize };
    MatchMode matchMode { MatchMode::Expand };
    Vector2 referenceResolution { REFERENCE_RESOLUTION };
    float matchWidthOrHeight { 0 };
    float constantScaleFactor { 1 };
    // Keeps the canvas exactly the reference size, centred (a 9:16 safe area on any window);
    // the space around it is left to letterboxing.
    bool keepReferenceArea { false };

    float ComputeScaleFactor(Vector2 screenSize) const;
    // The root rect's size in canvas units for a screen size and that scale factor.
    Vector2 ComputeCanvasSize(Vector2 screenSize, float scaleFactor) const;
};
