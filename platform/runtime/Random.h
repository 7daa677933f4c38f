#pragma once
#include <cstdint>

#include "platform/runtime/Vector.h"

// The program's one uniform generator; seeding it makes a run repeatable.
class Random {
public:
    static void Seed(uint64_t seed);
    // An integer in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
};
