#pragma once

#include "engine/core/Vector3.h"

#include <vector>

namespace CommonUI {

class BezierCurveGenerator {
public:
    /// `vertexSize` points of the quadratic curve from point0 (t = 0) stepping t by
    /// 1 / (vertexSize - 1); none for a size of 0 or less, only point0 for a size of 1.
    static std::vector<engine::Vector3> GenerateQuadraticBezierCurve(engine::Vector3 point0,
                                                                     engine::Vector3 point1,
                                                                     engine::Vector3 point2, int vertexSize);
};

} // namespace CommonUI
