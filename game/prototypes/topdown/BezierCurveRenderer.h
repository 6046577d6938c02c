#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <vector>

namespace TopDownShootBall {

/// Shows the aimed path as a row of markers along the quadratic curve through its three points, up to
/// the first obstacle. After a shot the (hidden) markers stay where they were and are the ball's path.
class BezierCurveRenderer : public engine::Component {
public:
    static BezierCurveRenderer* instance() { return _instance.Get(); }

    /// Start, control and end point of the path.
    engine::Ref<engine::Transform> point0, point1, point2;
    /// One path marker (tagged "Path", with a collider the ball's sweep finds).
    std::shared_ptr<engine::Template> pathingObject;
    int _vertexSize = 20;

    bool RenderPath = false;

    engine::Vector3 StartPosition() const { return point0 ? point0->position() : engine::Vector3{}; }
    engine::Vector3 CurvePosition() const { return point1 ? point1->position() : engine::Vector3{}; }
    engine::Vector3 EndPosition() const { return point2 ? point2->position() : engine::Vector3{}; }
    const std::vector<engine::Ref<engine::SceneObject>>& pathingObjects() const { return _pathingObjects; }
    /// True when marker i's meshes are shown.
    bool IsMarkerShown(int i) const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    static inline engine::Ref<BezierCurveRenderer> _instance;
    void ShowMarker(int i, bool show);
    std::vector<engine::Vector3> _vertices;
    std::vector<engine::Ref<engine::SceneObject>> _pathingObjects;
};

} // namespace TopDownShootBall
