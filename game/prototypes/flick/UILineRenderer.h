#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/Graphic.h"

#include <array>
#include <cstdint>
#include <vector>

namespace FlickShoot {

/// An interface graphic that draws a red ribbon through screen points. The ribbon is offset along the
/// screen diagonal rather than across each segment, so a stroke along that diagonal comes out thin.
class UILineRenderer : public engine::Graphic {
public:
    void AddPoint(engine::Vector2 point);
    void Clear();
    /// Moves point `vertexIndex`; an index out of range is ignored.
    void SetPosition(int vertexIndex, engine::Vector2 position);

    const std::vector<engine::Vector2>& points() const { return _points; }
    float thickness() const { return _thickness; }
    /// Builds the ribbon now: two vertices per point (2i and 2i + 1), two triangles per segment.
    void Rebuild();
    const std::vector<engine::Vector2>& vertices() const { return _vertices; }
    const std::vector<std::array<uint32_t, 3>>& triangles() const { return _triangles; }
    bool dirty() const { return _dirty; }

    void PopulateMesh(engine::UIMeshBuilder& mesh, const engine::LayoutRect& rect) override;

private:
    std::vector<engine::Vector2> _points;
    float _thickness = 10;
    std::vector<engine::Vector2> _vertices;
    std::vector<std::array<uint32_t, 3>> _triangles;
    bool _dirty = true;
    int _builtForWidth = -1;
};

} // namespace FlickShoot
