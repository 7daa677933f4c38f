/*
 * Eases a value toward its target like a critically damped spring, with the caller keeping the
 * velocity between calls. The vector form treats each axis separately, so maxSpeed limits each
 * axis and not the overall length.
 */
#include "platform/runtime/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float SETTLED = 1e-4f;

} // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    if (deltaTime <= 0) {
        return current; // a stopped clock moves nothing
    }
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without going negative on long steps; at x = 1 it gives 1 / 2.715,
    // about 0.368.
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Speed is limited by shortening the gap: with maxSpeed 10 and smoothTime 0.5, a gap of 20
    // counts as 5.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // Equal signs mean the step reached or passed the target: going from 9 to 10, a result of 10.2
    // snaps to 10 and the velocity becomes 0.
    if ((originalTarget - current > 0.f) == (result > originalTarget)) {
        result = originalTarget;
        velocity = (result - originalTarget) / deltaTime;
    }
    // The approach never ends by itself; within a ten-thousandth of the target, at a crawl, it
    // has arrived, so a settled page stops moving (and stops being redrawn).
    const float nearEnough = SETTLED * std::max(1.f, std::fabs(originalTarget));
    if (std::fabs(result - originalTarget) <= nearEnough && std::fabs(velocity) * smoothTime <= nearEnough) {
        result = originalTarget;
        velocity = 0;
    }
    return result;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    return { SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
             SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
             SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime) };
}
