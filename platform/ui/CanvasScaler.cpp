/*
 * Turns a screen size into a scale factor and then into the canvas size in canvas units, so a
 * layout made for one resolution fits others.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const
{
    if (scaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0
        || screen.x <= 0 || screen.y <= 0) {
        // Sizes of zero or less also end here, which keeps the divisions and logarithms below
        // defined.
        return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
    }
    const float sx = screen.x / referenceResolution.x;
    const float sy = screen.y / referenceResolution.y;
    if (keepReferenceArea) {
        return std::min(sx, sy);
    }
    switch (matchMode) {
    case MatchMode::Expand: return std::min(sx, sy);
    case MatchMode::Shrink: return std::max(sx, sy);
    case MatchMode::MatchWidthOrHeight:
    default: {
        const float t = std::clamp(matchWidthOrHeight, 0.f, 1.f);
        // Scales of 2 and 0.5 at t = 0.5 blend to 1; a plain average would give 1.25.
        return std::exp2(std::log2(sx) * (1 - t) + std::log2(sy) * t);
    }
    }
}

Vector2 CanvasScaler::ComputeCanvasSize(Vector2 screen, float scaleFactor) const
{
    if (keepReferenceArea && scaleMode == ScaleMode::ScaleWithScreenSize) {
        return referenceResolution;
    }
    if (scaleFactor <= 0) {
        return screen;
    }
    return screen / scaleFactor;
}
