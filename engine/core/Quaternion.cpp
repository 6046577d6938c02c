/*
 * Builds, blends and decomposes rotations, and holds the vector slerp because it turns a direction
 * with a quaternion. Factories such as AngleAxis store the sine and cosine of half the angle, so q
 * and -q mean the same rotation; the blends and Angle allow for that sign. Rotating a vector
 * assumes unit length, which is why blended or derived results are normalised before they are
 * returned. Slerp and RotateTowards both end in SlerpUnclamped, differing only in how they limit
 * the factor.
 */
#include "engine/core/Quaternion.h"

namespace engine {

namespace {
float NormalizeAngle(float deg) {
    // fmod keeps the sign, so -90 stays -90 and gains a turn to become 270. A tiny negative can
    // round to exactly 360 when added, hence the second test.
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // -0 and values that round to 360 read as 0
    if (r == 0.0f || r > 359.99997f) r = 0.0f;
    return r;
}
} // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, Vector3::right());
    Quaternion qy = AngleAxis(yDeg, Vector3::up());
    Quaternion qz = AngleAxis(zDeg, Vector3::forward());
    // The rightmost factor acts first. EulerAngles inverts exactly this product, so the order must
    // change in both or neither.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return identity();
    // Half the angle: 90 degrees about up stores y = w = sin 45 = 0.7071.
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // Applies the equivalent 3x3 rotation matrix, sharing the doubled products. A quaternion that
    // is not unit length would distort the vector.
    float x2 = x * 2.0f, y2 = y * 2.0f, z2 = z * 2.0f;
    float xx = x * x2, yy = y * y2, zz = z * z2;
    float xy = x * y2, xz = x * z2, yz = y * z2;
    float wx = w * x2, wy = w * y2, wz = w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of q = qy * qx * qz: pitch from the rotated forward's height, yaw and roll from the rest.
    Quaternion q = Normalize(*this);
    // Sine of the x angle, equal to minus the height of the rotated forward.
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // About 89.74 degrees and beyond. Yaw and roll then turn about nearly the same axis and cannot
    // be told apart, and asin never sees a value past 1.
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: fold roll into yaw.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             Mathf::Rad2Deg;
    }
    return {NormalizeAngle(ex), NormalizeAngle(ey), NormalizeAngle(ez)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(Normalize(a), Normalize(b)));
    // Angles under about 0.16 degrees read as zero, which also makes RotateTowards finish by
    // returning its target.
    if (d > 0.999999f) return 0.0f;
    return 2.0f * std::acos(Mathf::Min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosTheta = Dot(a, b);
    // A negative dot means the long way round; negating `b` keeps its rotation but takes the short
    // arc.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Here sin(theta) is small and would be a poor divisor, while a straight blend is nearly the
    // same.
    if (cosTheta > 0.9995f) {
        return Normalize(
            {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
    float theta = std::acos(cosTheta);
    float s = std::sin(theta);
    // The weights are 1 and 0 at t = 0 and swap at t = 1.
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // Same short-arc flip as the slerp, but a straight blend, so the turning speed is not constant
    // over t.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // A fraction of the whole turn: 90 degrees apart with a limit of 30 gives t = 1/3. The cap at
    // 1 prevents overshoot.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: any right vector will do.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.Normalized();
    // Already unit length, since `f` and `r` are perpendicular unit vectors.
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns: r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component known to be large, and s is four times it, so the
    // divisions stay accurate. A half turn about y has trace -1 and m11 = 1, giving s = 4 and y =
    // 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite vectors have no unique axis and a zero cross product, so any perpendicular axis
    // serves; `up` replaces `right` when `a` lies along it.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Cross product and 1 + cosine are the half-angle quaternion up to a scale, so normalising
    // finishes it without trigonometry.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // The clamp keeps rounding from giving acos an invalid input. A negative w reports more than
    // 180 degrees.
    degrees = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    // Without a measurable turn the axis is undefined, so `right` stands in and the division by
    // near zero is avoided.
    axis = s < 1e-6f ? Vector3::right() : Vector3(q.x / s, q.y / s, q.z / s);
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float ma = a.Magnitude(), mb = b.Magnitude();
    // A vector this short has no dependable direction to turn.
    if (ma < 1e-6f || mb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / ma, nb = b / mb;
    float angle = Angle(na, nb);
    Vector3 axis = Cross(na, nb);
    if (axis.SqrMagnitude() < 1e-12f) {
        // Parallel vectors need no turn, only a change of length; opposite ones fall through to a
        // chosen perpendicular axis.
        if (Dot(na, nb) > 0) return Lerp(a, b, t);
        axis = Cross(na, std::fabs(na.y) < 0.9f ? Vector3::up() : Vector3::right());
    }
    Vector3 dir = Quaternion::AngleAxis(angle * t, axis) * na;
    // Length is blended apart from direction: lengths 2 and 4 at t = 0.5 give 3.
    return dir * (ma + (mb - ma) * t);
}

} // namespace engine
