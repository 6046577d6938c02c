#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <vector>

namespace CommonUI {

/// Vector and curve formulas, all in single precision. A unit vector of a vector no longer than
/// 0.00001 is the zero vector.
class MathHelpers {
public:
    /// Projection of `point` on the line through `from` towards `target`.
    static engine::Vector3 OrthogonalPoint(engine::Vector3 from, engine::Vector3 target,
                                           engine::Vector3 point);
    /// unit(vector) * (|vector| + size).
    static engine::Vector3 AddVectorLength(engine::Vector3 vector, float size);
    /// unit(vector) * size.
    static engine::Vector3 SetVectorLength(engine::Vector3 vector, float size);
    /// Where the unbounded line through point1 and point2 meets the plane. A line parallel to the
    /// plane divides by zero: the result then has non-finite coordinates, so callers check.
    static engine::Vector3 LinePlaneIntersection(engine::Vector3 point1, engine::Vector3 point2,
                                                 engine::Vector3 planeNormal, engine::Vector3 planeOrigin);
    /// (1 - t) * a + t * b, t not clamped.
    static float Lerp(float a, float b, float t);
    static engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t);
    static engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t);
    static float Pow2(float a);
    static float Pow3(float a);
    /// (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2.
    static engine::Vector3 QuadraticCurve(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                          float t);
    /// (1 - t)^3 p0 + 3 (1 - t)^2 t p1 + 3 (1 - t) t^2 p2 + t^3 p3.
    static engine::Vector3 CubicCurve(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                      engine::Vector3 p3, float t);
    /// True when points[0] is `start` and every points[i] lies within `epsilon` of the segment point at
    /// fraction i / n (so the last point is held against (n - 1) / n, not `end`).
    /// std::out_of_range for an empty list.
    static bool IsStraightLine(engine::Vector2 start, engine::Vector2 end,
                               const std::vector<engine::Vector2>& points, int epsilon);
    /// True when every point is exactly on the line through the first two (exact float comparison).
    /// std::out_of_range for fewer than two points.
    static bool IsLineStraight(const std::vector<engine::Vector2>& points);
};

} // namespace CommonUI
