/*
 * Samples a quadratic Bézier curve at evenly spaced values of t and returns the points in curve
 * order.
 */
#include "game/foundation/BezierCurveGenerator.h"

#include "game/foundation/MathHelpers.h"

namespace CommonUI {

std::vector<engine::Vector3> BezierCurveGenerator::GenerateQuadraticBezierCurve(engine::Vector3 point0,
                                                                                engine::Vector3 point1,
                                                                                engine::Vector3 point2,
                                                                                int vertexSize) {
    std::vector<engine::Vector3> points;
    if (vertexSize <= 0) return points;
    points.reserve(static_cast<size_t>(vertexSize));
    // Repeated addition, so the last point is point2 up to rounding.
    const float step = vertexSize > 1 ? 1.0f / static_cast<float>(vertexSize - 1) : 0.0f;
    // With a vertexSize of 5 the step is 0.25 and t runs through 0, 0.25, 0.5, 0.75 and 1. Even
    // steps in t are generally not even distances along the curve.
    float t = 0.0f;
    for (int i = 0; i < vertexSize; ++i) {
        points.push_back(MathHelpers::QuadraticCurve(point0, point1, point2, t));
        t += step;
    }
    return points;
}

} // namespace CommonUI
