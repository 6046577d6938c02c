#pragma once

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/render/BillboardVertex.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

/// Solid: one strip through the points. Dots: a soft round dot at each point (an aiming arc).
ENGINE_ENUM(LineStyle, Solid, Dots);

/// A line through a list of points, drawn as a camera-facing strip whose width and colour run from
/// the first point to the last.
class LineRenderer : public Component {
public:
    std::vector<Vector3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    /// Points are world positions; otherwise they are in the object's space and move with it.
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;
    LineStyle style = LineStyle::Solid;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    /// Sets point `index`; out of range is an argument error (std::out_of_range).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    /// Appends the quads that draw the line as seen from `cameraPosition` (orthographic cameras pass
    /// their forward axis in `viewDirection` and set `orthographic`).
    void BuildBillboards(Vector3 cameraPosition, Vector3 viewDirection, bool orthographic,
                         Vector3 cameraRight, Vector3 cameraUp, std::vector<BillboardVertex>& out) const;

    /// Every enabled line on an active object.
    static const std::vector<LineRenderer*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
