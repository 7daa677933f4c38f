/*
 * Draws all its numbers from one shared 64-bit Mersenne Twister, so reseeding restarts integers,
 * floats and points alike.
 */
#include "platform/runtime/Random.h"

#include <cmath>
#include <random>

namespace {
std::mt19937_64& Engine()
{
    // The starting seed is fixed, so a run that never calls Seed repeats the same sequence.
    static std::mt19937_64 engine { 0x5eed };
    return engine;
}
} // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Engine());
}

float Random::Value()
{
    // 24 random bits over 2^24 - 1 reaches both ends of [0, 1] exactly.
    return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * Value(); }

Vector3 Random::InsideUnitSphere()
{
    // Points are drawn from the enclosing cube until one falls inside the sphere, which keeps the
    // density even; the number of draws used therefore varies.
    for (;;) {
        Vector3 p { Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f) };
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) {
            return p;
        }
    }
}

Vector2 Random::InsideUnitCircle()
{
    for (;;) {
        Vector2 p { Range(-1.f, 1.f), Range(-1.f, 1.f) };
        if (p.x * p.x + p.y * p.y <= 1.f) {
            return p;
        }
    }
}
