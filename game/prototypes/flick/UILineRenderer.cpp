/*
 * Turns a list of screen points into a triangle ribbon and hands it to the UI mesh. Edits to the
 * points only mark the ribbon dirty; PopulateMesh rebuilds it at the next draw, or when the screen
 * width has changed since the last build. Several edits between two draws therefore cost one
 * rebuild, and vertices() and triangles() lag behind the points until then.
 */
#include "game/prototypes/flick/UILineRenderer.h"

#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UIMeshBuilder.h"

namespace FlickShoot {

void UILineRenderer::AddPoint(engine::Vector2 point) {
    _points.push_back(point);
    _dirty = true;
}

void UILineRenderer::Clear() {
    _points.clear();
    _dirty = true;
}

void UILineRenderer::SetPosition(int vertexIndex, engine::Vector2 position) {
    if (vertexIndex < 0 || vertexIndex >= static_cast<int>(_points.size())) return;
    _points[static_cast<size_t>(vertexIndex)] = position;
    _dirty = true;
}

void UILineRenderer::Rebuild() {
    // Half-width follows the screen: a width of 1080 gives 9, so a point at (100, 100) yields
    // vertices (109, 109) and (91, 91).
    _thickness = static_cast<float>(engine::Screen::width()) / 120.0f;
    _vertices.clear();
    _triangles.clear();
    // A single point has no segment, so the ribbon stays empty.
    if (_points.size() >= 2) {
        for (const engine::Vector2& p : _points) {
            _vertices.push_back({p.x + _thickness, p.y + _thickness});
            _vertices.push_back({p.x - _thickness, p.y - _thickness});
        }
        for (uint32_t i = 1; i < _points.size(); ++i) {
            // For i = 1 this gives {0, 1, 2} and {2, 3, 1}: the two halves of the quad between
            // points 0 and 1.
            _triangles.push_back({2 * i - 2, 2 * i - 1, 2 * i});
            _triangles.push_back({2 * i, 2 * i + 1, 2 * i - 1});
        }
    }
    _dirty = false;
    _builtForWidth = engine::Screen::width();
}

void UILineRenderer::PopulateMesh(engine::UIMeshBuilder& mesh, const engine::LayoutRect&) {
    if (_dirty || _builtForWidth != engine::Screen::width()) Rebuild();
    const engine::Color red = engine::Color::red();
    const uint32_t base = static_cast<uint32_t>(_vertices.size());
    std::vector<uint32_t> index;
    index.reserve(base);
    // The mesh assigns its own vertex numbers, so triangles go through this map instead of using
    // ribbon indices directly.
    for (const engine::Vector2& v : _vertices)
        index.push_back(mesh.AddVertexPixels(v, {0.5f, 0.5f}, red));
    for (const auto& t : _triangles)
        mesh.AddTriangle(index[t[0]], index[t[1]], index[t[2]]);
}

} // namespace FlickShoot

ENGINE_REFLECT(FlickShoot::UILineRenderer) {
    type.Base<engine::Graphic>();
}
