#pragma once

// The game core's easing helpers; pure functions.
class Math {
public:
    // Clamped quintic ease 6t⁵ − 15t⁴ + 10t³: 0 at 0, 1 at 1, flat at both ends.
    static float SmoothStep(float t);
    // A damped wobble around 1 that rests at exactly 1 from fTimer = 1/3 on; used for pops.
    static float ScaleHandler2(bool bZoomOut, float fTimer, float scaleAmp);
    // The step to add to fCurr towards fDesired, at most fMaxStep either way.
    static float StepToDesiredValue(float fCurr, float fDesired, float fMaxStep);
};
