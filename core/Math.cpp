/*
 * Computes eased values and bounded steps from the arguments alone, with no stored state.
 */
#include "core/Math.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Vector.h"

float Math::SmoothStep(float t)
{
    t = Mathf::Clamp01(t);
    return t * t * t * (t * (6.f * t - 15.f) + 10.f);
}

float Math::ScaleHandler2(bool bZoomOut, float fTimer, float scaleAmp)
{
    // a falls from 1 to 0 at fTimer 1/3. At fTimer 0 the angle is 2.75π, so zooming out with
    // scaleAmp 0.35 starts near 0.75.
    const float a = std::max(0.f, 1.f - fTimer * 20.f * 0.15f);
    const float angle = (1.f - 0.5f * a) * Mathf::PI * 5.5f;
    if (!bZoomOut) {
        return 1.f + a * scaleAmp * std::sin(angle);
    }
    if (fTimer < 0) {
        return 0;
    }
    return 1.f - a * scaleAmp * std::sin(angle);
}

float Math::StepToDesiredValue(float fCurr, float fDesired, float fMaxStep)
{
    return Mathf::Clamp(fDesired - fCurr, -fMaxStep, fMaxStep);
}
