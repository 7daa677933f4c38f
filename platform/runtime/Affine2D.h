/*
 * Composes, applies and inverts 2D affine maps held as six floats, the identity by default. The
 * factories build simple maps, operator* chains them right to left, and Inverse undoes the result
 * where it can.
 */
#pragma once
#include <cmath>

#include "platform/runtime/Vector.h"

// A 2D affine map: (x, y) -> (a·x + c·y + tx, b·x + d·y + ty).
struct Affine2D {
    float a { 1 }, b { 0 }, c { 0 }, d { 1 }, tx { 0 }, ty { 0 };

    static Affine2D Identity() { return {}; }
    static Affine2D Translation(float x, float y) { return { 1, 0, 0, 1, x, y }; }
    static Affine2D Scale(float sx, float sy) { return { sx, 0, 0, sy, 0, 0 }; }
    static Affine2D Rotation(float degrees)
    {
        const float r = degrees * Mathf::DEG2RAD;
        const float cs = std::cos(r), sn = std::sin(r);
        return { cs, sn, -sn, cs, 0, 0 };
    }
    // this ∘ other: apply other first, then this.
    Affine2D operator*(const Affine2D& o) const
    {
        return { a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                 a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty };
    }
    Vector2 Apply(Vector2 p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    // Leaves out the translation, for directions and sizes rather than positions.
    Vector2 ApplyVector(Vector2 v) const { return { a * v.x + c * v.y, b * v.x + d * v.y }; }
    float Determinant() const { return a * d - b * c; }
    Affine2D Inverse() const
    {
        const float det = Determinant();
        // A map that flattens the plane has no inverse; the identity stands in and avoids dividing
        // by zero.
        if (std::fabs(det) < 1e-12f) {
            return Identity();
        }
        const float inv = 1.f / det;
        const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
        // The inverse offset is the old one sent through the inverted matrix and negated: scale 2
        // with tx 10 gives 0.5 and -5, so 16 returns to 3.
        return { ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty) };
    }
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
};
