/*
 * Stateless formulas for vectors, interpolation and Bézier curves, plus two tests of whether
 * points lie on a line. The interpolations and curves do not clamp t, so values outside 0 to 1
 * extrapolate. The two tests differ: IsStraightLine allows a tolerance around evenly spaced
 * positions, while IsLineStraight compares exactly and ignores spacing.
 */
#include "game/foundation/MathHelpers.h"

#include "engine/core/Mathf.h"

#include <stdexcept>
#include <string>

// The formulas are compared exactly (IsLineStraight) and must give the same floats on every device:
// no fused multiply-adds.
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

namespace CommonUI {

using engine::Vector2;
using engine::Vector3;

// Projects point onto the line from `from` through target. With from (0, 0, 0), target (10, 0, 0)
// and point (3, 4, 0), toPoint is 5 long and the cosine is 0.6, which gives (3, 0, 0).
Vector3 MathHelpers::OrthogonalPoint(Vector3 from, Vector3 target, Vector3 point) {
    Vector3 direction = target - from;
    Vector3 toPoint = point - from;
    float theta = Vector3::Angle(direction, toPoint);
    return from + direction.Normalized() * toPoint.Magnitude() * engine::Mathf::Cos(theta * 0.017453292f);
}

// A negative size shortens the vector, and one beyond its length flips it: (3, 0, 0) with -5
// becomes (-2, 0, 0).
Vector3 MathHelpers::AddVectorLength(Vector3 vector, float size) {
    return vector.Normalized() * (vector.Magnitude() + size);
}

Vector3 MathHelpers::SetVectorLength(Vector3 vector, float size) {
    return vector.Normalized() * size;
}

Vector3 MathHelpers::LinePlaneIntersection(Vector3 point1, Vector3 point2, Vector3 planeNormal,
                                           Vector3 planeOrigin) {
    Vector3 direction = point2 - point1;
    // d is the fraction of the way from point1 to point2; it may lie outside 0 to 1, as the line
    // is unbounded. The line must not run parallel to the plane, which would make the divisor 0.
    float d = Vector3::Dot(planeOrigin - point1, planeNormal) / Vector3::Dot(direction, planeNormal);
    return point1 + direction * d;
}

float MathHelpers::Lerp(float a, float b, float t) {
    return (1.0f - t) * a + t * b;
}

Vector2 MathHelpers::Lerp(Vector2 a, Vector2 b, float t) {
    return (1.0f - t) * a + t * b;
}

Vector3 MathHelpers::Lerp(Vector3 a, Vector3 b, float t) {
    return (1.0f - t) * a + t * b;
}

float MathHelpers::Pow2(float a) {
    return a * a;
}

float MathHelpers::Pow3(float a) {
    return a * a * a;
}

Vector3 MathHelpers::QuadraticCurve(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

Vector3 MathHelpers::CubicCurve(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

bool MathHelpers::IsStraightLine(Vector2 start, Vector2 end, const std::vector<Vector2>& points,
                                 int epsilon) {
    if (points.empty()) throw std::out_of_range("IsStraightLine needs at least one point");
    if ((points[0] - start).SqrMagnitude() >= 9.9999994e-11f) return false;
    const size_t n = points.size();
    // With 4 points the expected positions lie at 0, 0.25, 0.5 and 0.75 of the way, so end itself
    // is not among them.
    const float step = 1.0f / static_cast<float>(n);
    float f = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        if (Vector2::Distance(points[i], Lerp(start, end, f)) > static_cast<float>(epsilon)) return false;
        f += step;
    }
    return true;
}

bool MathHelpers::IsLineStraight(const std::vector<Vector2>& points) {
    if (points.size() < 2)
        throw std::out_of_range("IsLineStraight needs at least two points, got " +
                                std::to_string(points.size()));
    // Cross-multiplied slopes need no division, so vertical lines work. With (0, 0) and (2, 2)
    // first, (3, 3) gives 2 on both sides and passes, while (3, 4) gives 4 against 2 and fails.
    const float a = points[0].x, b = points[0].y, c = points[1].x, d = points[1].y;
    for (const Vector2& p : points)
        if ((c - a) * (p.y - d) != (d - b) * (p.x - c)) return false;
    return true;
}

} // namespace CommonUI
