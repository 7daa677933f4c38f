/*
 * Small value types for points, colours and rectangles, with float helpers beside them. They are
 * plain data that check nothing: dividing by zero gives infinity or NaN, and colour components may
 * leave their range. Arithmetic returns new values; only += and -= change their left side.
 * Equality compares the floats exactly, so computed results are better compared through
 * Mathf::Approximately.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

struct Vector2 {
    float x { 0 };
    float y { 0 };

    constexpr Vector2 operator+(Vector2 o) const { return { x + o.x, y + o.y }; }
    constexpr Vector2 operator-(Vector2 o) const { return { x - o.x, y - o.y }; }
    constexpr Vector2 operator*(float s) const { return { x * s, y * s }; }
    constexpr Vector2 operator/(float s) const { return { x / s, y / s }; }
    constexpr Vector2 operator-() const { return { -x, -y }; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    // t is not clamped here, nor in the Vector3 and Color versions: from 0 to 10 with t 1.5 gives
    // 15. Mathf::Lerp does clamp and would stop at 10.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t }; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return { a.x * b.x, a.y * b.y }; }
};

struct Vector3 {
    float x { 0 };
    float y { 0 };
    float z { 0 };

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) { }
    // Deliberately usable as an implicit conversion, so a Vector2 can be passed where a Vector3 is
    // expected; z becomes 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) { }
    constexpr Vector2 XY() const { return { x, y }; }
    constexpr Vector3 operator+(Vector3 o) const { return { x + o.x, y + o.y, z + o.z }; }
    constexpr Vector3 operator-(Vector3 o) const { return { x - o.x, y - o.y, z - o.z }; }
    constexpr Vector3 operator*(float s) const { return { x * s, y * s, z * s }; }
    constexpr Vector3 operator/(float s) const { return { x / s, y / s, z / s }; }
    constexpr Vector3 operator-() const { return { -x, -y, -z }; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 One() { return { 1, 1, 1 }; }
    static constexpr Vector3 Zero() { return { 0, 0, 0 }; }
};

// Colour with components in [0, 1].
struct Color {
    float r { 1 };
    float g { 1 };
    float b { 1 };
    float a { 1 };

    // Reads the bytes from the top as red, green, blue, alpha and divides each by 255, so 0xff
    // becomes exactly 1 and 0x00 becomes 0.
    static constexpr Color FromRgba(uint32_t rgba)
    {
        return { ((rgba >> 24) & 0xff) / 255.f, ((rgba >> 16) & 0xff) / 255.f, ((rgba >> 8) & 0xff) / 255.f, (rgba & 0xff) / 255.f };
    }
    // Shifts the colour up one byte and fills in full alpha: 0xFFB627 becomes 0xFFB627FF. Bits
    // above the lower 24 are shifted out.
    static constexpr Color FromRgb(uint32_t rgb) { return FromRgba((rgb << 8) | 0xffu); }
    constexpr Color WithAlpha(float alpha) const { return { r, g, b, alpha }; }
    // Tints component by component, alpha included, so two half-transparent colours give an alpha
    // of 0.25.
    constexpr Color operator*(Color o) const { return { r * o.r, g * o.g, b * o.b, a * o.a }; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t)
    {
        return { x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t };
    }
    static constexpr Color White() { return { 1, 1, 1, 1 }; }
    static constexpr Color Black() { return { 0, 0, 0, 1 }; }
    static constexpr Color Clear() { return { 0, 0, 0, 0 }; }
};

// An axis-aligned rectangle: x, y is the lower-left corner (y grows upwards).
struct Rect {
    float x { 0 };
    float y { 0 };
    float width { 0 };
    float height { 0 };

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Center() const { return { x + width / 2, y + height / 2 }; }
    constexpr Vector2 Size() const { return { width, height }; }
    // All four edges count as inside, so a point on the border shared by two touching rectangles
    // is in both. A negative width or height contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

namespace Mathf {
constexpr float PI = 3.14159265358979f;
constexpr float DEG2RAD = PI / 180.f;
constexpr float RAD2DEG = 180.f / PI;
// The lower bound is tested first, so it wins for small values if the bounds are swapped. NaN
// fails both tests and is returned unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is one millionth of the larger magnitude, but at least 1e-6 so that values near
// zero can still match. Around 1000 it is 0.001.
inline bool Approximately(float a, float b) { return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f); }
// Returns the target itself once it is within reach, so repeated calls end exactly on it without
// overshooting: with maxDelta 3, 2 towards 10 gives 5, then 8, then 10. A negative maxDelta moves
// away from the target.
inline float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}
} // namespace Mathf
