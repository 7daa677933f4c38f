#pragma once
#include <limits>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Vector.h"

// Critically damped smoothing of a value towards a target, keeping a velocity between calls. Every
// page fade, page mover and icon flight uses it, so they all settle the same way.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
    float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = Clock::DeltaTime());

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
    float maxSpeed = std::numeric_limits<float>::infinity(), float deltaTime = Clock::DeltaTime());
