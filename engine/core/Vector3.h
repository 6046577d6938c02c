/*
 * Three-component counterpart of the 2D vector, with the products, projections and angles needed
 * for work in space. Methods return new values, apart from Normalize and the compound assignments,
 * which change the vector in place. Some helpers accept a normal of any length and others need a
 * unit one, so check before swapping one for another.
 */
#pragma once

#include "engine/core/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected and lands on z = 0.
    constexpr Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    // Explicit because z is lost on the way.
    explicit operator Vector2() const { return {x, y}; }
    // There is no range check: any index other than 0 or 1, negative ones included, selects z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    Vector3 Normalized() const {
        float m = Magnitude();
        // The same 1e-5 threshold as in 2D, so callers must expect a zero vector for tiny input;
        // (0, 3, 4) gives (0, 0.6, 0.8).
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }
    void Normalize() { *this = Normalized(); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, with the order deciding the side: right crossed with up gives
    // forward (0, 0, 1), and up crossed with right gives (0, 0, -1). Parallel inputs give zero.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // A t outside 0 to 1 carries on past the ends: between x = 0 and x = 10, t = 1.5 gives 15.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d = target - cur;
        float sq = d.SqrMagnitude();
        // The sign of maxDelta is tested because squaring would hide it: with a distance of 0.5
        // and a step of -1, 0.25 <= 1 would snap to the target instead of moving away. The zero
        // test also guards the division below.
        if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
        float m = Mathf::Sqrt(sq);
        return cur + d * (maxDelta / m);
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sq = v.SqrMagnitude();
        // Scales by the ratio of lengths, keeping the direction: (0, 6, 8) limited to 5 is
        // multiplied by 0.5 and becomes (0, 3, 4).
        if (sq > maxLength * maxLength) return v * (maxLength / Mathf::Sqrt(sq));
        return v;
    }
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) projected on (2, 0,
    // 0) gives 6 / 4 = 1.5 and so (3, 0, 0). A vector too short to define a direction gives zero.
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sq = Dot(onNormal, onNormal);
        if (sq < Mathf::Epsilon) return zero();
        return onNormal * (Dot(v, onNormal) / sq);
    }
    // Takes away the part along the normal, which need not be a unit vector; with a zero normal, v
    // comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    // Needs a unit normal, since nothing here divides by its length: (1, -1, 0) against (0, 1, 0)
    // has dot -1 and gives (1, 1, 0).
    static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * Dot(normal, dir)); }
    /// Unsigned angle in degrees.
    static float Angle(Vector3 from, Vector3 to) {
        // One square root of the product replaces two separate lengths.
        float denom = Mathf::Sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // The axis only decides the sign, so its length is irrelevant: right to up is 90 about forward
    // and -90 about back. When the cross product is zero or perpendicular to the axis, the angle
    // stays positive.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
    }
    /// Spherical interpolation of directions, magnitudes interpolated linearly.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    // Runs each axis separately with its own velocity component passed by reference, so keep the
    // same velocity variable for one movement. maxSpeed is likewise given to each axis, not
    // applied to the length of the combined move.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = Mathf::Infinity) {
        return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
                Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
                Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
    }

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    /// Equal when closer than 1e-5 (squared distance below 1e-10).
    bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    // Defined through the tolerant ==, so tiny differences do not count as unequal.
    bool operator!=(Vector3 o) const { return !(*this == o); }
};
// Allows the scalar on the left, as in 2 * v; the member operator covers the other order.
inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

} // namespace engine
