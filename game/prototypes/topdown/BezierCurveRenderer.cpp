/*
 * Keeps a fixed set of markers and, while RenderPath is on, spreads them along a quadratic Bezier
 * curve. OnCreate claims the single instance and sizes the lists, OnStart fills them with markers,
 * and OnUpdate hides the markers and shows again those before the first obstacle. The same objects
 * become the ball's path, so hiding switches off their meshes and leaves the objects active.
 */
#include "game/prototypes/topdown/BezierCurveRenderer.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/foundation/BezierCurveGenerator.h"

namespace TopDownShootBall {

void BezierCurveRenderer::OnCreate() {
    // The first living instance wins. A second one destroys itself and must return at once, before
    // it takes over _instance.
    if (_instance && _instance.Get() != this) {
        engine::DestroyImmediate(this);
        return;
    }
    _instance = this;
    // A negative size cast straight to size_t would become enormous, so it counts as zero.
    const size_t n = _vertexSize > 0 ? static_cast<size_t>(_vertexSize) : 0;
    _vertices.assign(n, {});
    _pathingObjects.assign(n, {});
}

void BezierCurveRenderer::OnStart() {
    if (!pathingObject) {
        engine::Log::Error("BezierCurveRenderer: no pathingObject template; the path stays empty");
        // The slots stay empty here, which is why the later loops test each marker before using
        // it.
        return;
    }
    for (auto& marker : _pathingObjects) {
        marker = engine::Instantiate(*pathingObject, engine::Vector3::zero(), engine::Quaternion::identity());
        if (marker) marker->SetName("Path Marker");
    }
    for (int i = 0; i < static_cast<int>(_pathingObjects.size()); ++i)
        ShowMarker(i, false);
}

// The index must lie within _pathingObjects; an empty slot is passed over.
void BezierCurveRenderer::ShowMarker(int i, bool show) {
    if (auto& marker = _pathingObjects[static_cast<size_t>(i)])
        for (auto* mesh : marker->GetComponentsInChildren<engine::MeshRenderer>(true))
            mesh->SetEnabled(show);
}

bool BezierCurveRenderer::IsMarkerShown(int i) const {
    if (i < 0 || i >= static_cast<int>(_pathingObjects.size()) || !_pathingObjects[static_cast<size_t>(i)])
        return false;
    // The first mesh found speaks for the whole marker, as ShowMarker switches its meshes
    // together.
    auto* mesh = _pathingObjects[static_cast<size_t>(i)]->GetComponentInChildren<engine::MeshRenderer>(true);
    return mesh && mesh->IsEnabled();
}

void BezierCurveRenderer::OnUpdate() {
    const int n = static_cast<int>(_pathingObjects.size());
    // Hiding comes before the RenderPath test, so the markers vanish on the first update after it
    // is switched off.
    for (int i = 0; i < n; ++i)
        ShowMarker(i, false);
    if (!RenderPath) return;
    _vertices = CommonUI::BezierCurveGenerator::GenerateQuadraticBezierCurve(StartPosition(), CurvePosition(),
                                                                             EndPosition(), _vertexSize);
    bool blocked = false;
    // Bounded by both lists, since the marker list was sized once in OnCreate while the curve is
    // generated anew from the present _vertexSize.
    for (int i = 0; i < n && i < static_cast<int>(_vertices.size()); ++i) {
        auto& marker = _pathingObjects[static_cast<size_t>(i)];
        if (!marker) continue;
        // Markers behind an obstacle are moved as well, so the whole list follows the current
        // curve even where it is hidden.
        marker->transform().SetPosition(_vertices[static_cast<size_t>(i)]);
        engine::RaycastHit hit;
        const bool obstacle = engine::Physics::SphereCast(_vertices[static_cast<size_t>(i)], 1.0f,
                                                          engine::Vector3::forward(), hit, 1.0f) &&
                              hit.sceneObject() && hit.sceneObject()->CompareTag("Obstacle");
        // Stays set for the rest of the loop: with ten markers and an obstacle at marker 4,
        // markers 0 to 3 show and 4 to 9 stay hidden.
        if (obstacle) blocked = true;
        ShowMarker(i, !obstacle && !blocked);
    }
}

} // namespace TopDownShootBall

ENGINE_REFLECT(TopDownShootBall::BezierCurveRenderer) {
    using TopDownShootBall::BezierCurveRenderer;
    type.Field("point0", &BezierCurveRenderer::point0);
    type.Field("point1", &BezierCurveRenderer::point1);
    type.Field("point2", &BezierCurveRenderer::point2);
    type.Field("pathingObject", &BezierCurveRenderer::pathingObject);
    type.Field("_vertexSize", &BezierCurveRenderer::_vertexSize);
}
