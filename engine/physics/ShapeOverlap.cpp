#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

using Kind = Collider::Shape::Kind;

struct Segment {
    Vector3 p, q;
};

Segment CapsuleSegment(const Collider::Shape& s, Vector3 pos, Quaternion rot) {
    Vector3 axis;
    axis[s.direction] = std::max(s.height * 0.5f - s.radius, 0.0f);
    Vector3 a = rot * axis;
    return {pos - a, pos + a};
}

Vector3 ClosestOnSegment(const Segment& s, Vector3 c) {
    Vector3 d = s.q - s.p;
    float len = d.SqrMagnitude();
    float t = len > 0.0f ? Mathf::Clamp01(Vector3::Dot(c - s.p, d) / len) : 0.0f;
    return s.p + d * t;
}

// Squared distance between two segments (closest points of segments, as in the usual references).
float SegmentSegment(const Segment& a, const Segment& b) {
    Vector3 d1 = a.q - a.p, d2 = b.q - b.p, r = a.p - b.p;
    float aa = d1.SqrMagnitude(), ee = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (aa <= 1e-12f && ee <= 1e-12f) return r.SqrMagnitude();
    if (aa <= 1e-12f) {
        t = Mathf::Clamp01(f / ee);
    } else {
        float c = Vector3::Dot(d1, r);
        if (ee <= 1e-12f) {
            s = Mathf::Clamp01(-c / aa);
        } else {
            float bb = Vector3::Dot(d1, d2), denom = aa * ee - bb * bb;
            s = denom > 1e-12f ? Mathf::Clamp01((bb * f - c * ee) / denom) : 0.0f;
            t = (bb * s + f) / ee;
            if (t < 0.0f) {
                t = 0.0f;
                s = Mathf::Clamp01(-c / aa);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Mathf::Clamp01((bb - c) / aa);
            }
        }
    }
    return ((a.p + d1 * s) - (b.p + d2 * t)).SqrMagnitude();
}

float PointBox(Vector3 local, Vector3 he) {
    Vector3 q{Mathf::Clamp(local.x, -he.x, he.x), Mathf::Clamp(local.y, -he.y, he.y),
              Mathf::Clamp(local.z, -he.z, he.z)};
    return (local - q).SqrMagnitude();
}

// Squared distance from a segment to a box at the origin: the distance along the segment is convex,
// so a golden-section search finds its least value.
float SegmentBox(Vector3 p, Vector3 q, Vector3 he) {
    float lo = 0.0f, hi = 1.0f;
    const float g = 0.6180339887f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = PointBox(p + (q - p) * x1, he), f2 = PointBox(p + (q - p) * x2, he);
    for (int i = 0; i < 40 && f1 > 0.0f && f2 > 0.0f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = PointBox(p + (q - p) * x1, he);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = PointBox(p + (q - p) * x2, he);
        }
    }
    return std::min({f1, f2, PointBox(p, he), PointBox(q, he)});
}

// The least squared distance from a segment to a box at the origin, in closed form: along the
// segment the distance is a convex piecewise quadratic, whose pieces end where the segment crosses a
// face plane; each piece's least value is found directly.
float SegmentBoxExact(Vector3 p, Vector3 q, Vector3 he) {
    const Vector3 d = q - p;
    float cuts[8];
    int n = 0;
    cuts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) continue;
        for (float face : {-he[i], he[i]}) {
            float t = (face - p[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[n++] = t;
        }
    }
    cuts[n++] = 1.0f;
    std::sort(cuts, cuts + n);
    float best = std::min(PointBox(p, he), PointBox(q, he));
    for (int k = 0; k + 1 < n; ++k) {
        const float lo = cuts[k], hi = cuts[k + 1];
        if (!(hi > lo)) continue;
        const float mid = 0.5f * (lo + hi);
        // On this piece each axis is below, inside or above the box: sum of (p + t d - c)^2 outside.
        float num = 0.0f, den = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = p[i] + d[i] * mid;
            float c;
            if (x > he[i])
                c = he[i];
            else if (x < -he[i])
                c = -he[i];
            else
                continue;
            num += d[i] * (p[i] - c);
            den += d[i] * d[i];
        }
        const float t = den > 0.0f ? std::clamp(-num / den, lo, hi) : lo;
        best = std::min(best, PointBox(p + d * t, he));
    }
    return best;
}

// Whether a segment comes within `reach` of a box at the origin. The closed form decides unless the
// distance is within a hair of the reach; there the search that the game has always used decides,
// so that the answers stay exactly what they were.
bool SegmentBoxWithin(Vector3 p, Vector3 q, Vector3 he, float reach) {
    const float r2 = reach * reach;
    const float exact = SegmentBoxExact(p, q, he);
    const float slack = r2 * 1e-3f + 1e-6f;
    if (exact > r2 + slack) return false;
    if (exact < r2 - slack) return true;
    return SegmentBox(p, q, he) <= r2;
}

// Separating axis test of two oriented boxes.
bool BoxBox(Vector3 pa, Quaternion ra, Vector3 ea, Vector3 pb, Quaternion rb, Vector3 eb) {
    Vector3 A[3] = {ra * Vector3::right(), ra * Vector3::up(), ra * Vector3::forward()};
    Vector3 B[3] = {rb * Vector3::right(), rb * Vector3::up(), rb * Vector3::forward()};
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(A[i], B[j]);
            AbsR[i][j] = Mathf::Abs(R[i][j]) + 1e-6f;
        }
    Vector3 d = pb - pa;
    float t[3] = {Vector3::Dot(d, A[0]), Vector3::Dot(d, A[1]), Vector3::Dot(d, A[2])};
    for (int i = 0; i < 3; ++i)
        if (Mathf::Abs(t[i]) > ea[i] + eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2])
            return false;
    for (int j = 0; j < 3; ++j)
        if (Mathf::Abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
            ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j] + eb[j])
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra_ = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb_ = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (Mathf::Abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra_ + rb_) return false;
        }
    return true;
}

} // namespace

bool ShapeOverlap::TouchesSphere(const Collider::Shape& s, Vector3 pos, Quaternion rot, Vector3 centre,
                                 float radius) {
    switch (s.kind) {
    case Kind::Sphere: {
        float reach = radius + s.radius;
        return (centre - pos).SqrMagnitude() <= reach * reach;
    }
    case Kind::Capsule: {
        float reach = radius + s.radius;
        return (centre - ClosestOnSegment(CapsuleSegment(s, pos, rot), centre)).SqrMagnitude() <=
               reach * reach;
    }
    case Kind::Box:
    default:
        return PointBox(Quaternion::Inverse(rot) * (centre - pos), s.halfExtents) <= radius * radius;
    }
}

namespace {

// The sphere about a shape's centre that holds it, and the one it holds.
float OuterRadius(const Collider::Shape& s) {
    switch (s.kind) {
    case Kind::Sphere:
        return s.radius;
    case Kind::Capsule:
        return std::max(s.height * 0.5f, s.radius);
    case Kind::Box:
    default:
        return std::sqrt(s.halfExtents.SqrMagnitude());
    }
}
float InnerRadius(const Collider::Shape& s) {
    if (s.kind == Kind::Box) return std::min(s.halfExtents.x, std::min(s.halfExtents.y, s.halfExtents.z));
    return s.radius;
}

} // namespace

bool ShapeOverlap::Test(const Collider::Shape& a, Vector3 posA, Quaternion rotA, const Collider::Shape& b,
                        Vector3 posB, Quaternion rotB) {
    // Most pairs are far apart or one well inside the other (a collector around the limbs it rides
    // with). A millimetre and a thousandth of slack keep the float answers of the full test, which
    // are good to a few hundredths of a millimetre on a pitch, out of question.
    const float d2 = (posA - posB).SqrMagnitude();
    const float outer = OuterRadius(a) + OuterRadius(b);
    const float far = outer * 1.001f + 1e-3f;
    if (d2 > far * far) return false;
    const float inner = (InnerRadius(a) + InnerRadius(b)) * 0.999f - 1e-3f;
    if (inner > 0.0f && d2 < inner * inner) return true;
    return TestExact(a, posA, rotA, b, posB, rotB);
}

bool ShapeOverlap::TestExact(const Collider::Shape& a, Vector3 posA, Quaternion rotA,
                             const Collider::Shape& b, Vector3 posB, Quaternion rotB) {
    // Order the pair so that only the lower-right half of the table needs code.
    if (static_cast<int>(a.kind) > static_cast<int>(b.kind)) return TestExact(b, posB, rotB, a, posA, rotA);
    if (b.kind == Kind::Sphere) return TouchesSphere(a, posA, rotA, posB, b.radius);
    if (a.kind == Kind::Sphere) return TouchesSphere(b, posB, rotB, posA, a.radius);
    if (a.kind == Kind::Box && b.kind == Kind::Box)
        return BoxBox(posA, rotA, a.halfExtents, posB, rotB, b.halfExtents);
    if (a.kind == Kind::Box) { // box and capsule
        Segment seg = CapsuleSegment(b, posB, rotB);
        Quaternion inv = Quaternion::Inverse(rotA);
        return SegmentBoxWithin(inv * (seg.p - posA), inv * (seg.q - posA), a.halfExtents, b.radius);
    }
    float reach = a.radius + b.radius; // two capsules
    return SegmentSegment(CapsuleSegment(a, posA, rotA), CapsuleSegment(b, posB, rotB)) <= reach * reach;
}

} // namespace engine
