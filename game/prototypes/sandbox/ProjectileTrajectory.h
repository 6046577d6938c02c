#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

#include <memory>
#include <vector>

/// Previews a parabola of dots from the ball while the screen is pressed; pulling the finger away from
/// where it went down aims it (sideways and up), the forward push is fixed.
class ProjectileTrajectory : public engine::Component {
public:
    static constexpr int MaxDots = 40;

    engine::Ref<engine::SceneObject> ball;
    std::shared_ptr<engine::Template> trajectoryDotTemplate;
    engine::Ref<engine::SceneObject> trajectoryDotParent;
    float _initialDotScale = 1;
    int _numberOfDots = MaxDots;
    float _shootingPowerX = 10, _shootingPowerY = 10, _shootingPowerZ = 10;
    float _dotSeparation = 10;
    float _dotShift = 10;
    engine::Vector3 shotForce;

    /// Where dot i goes for force F, frame step h and vertical gravity g, from `from`.
    engine::Vector3 DotPosition(int i, engine::Vector3 from, engine::Vector3 force, float h, float g) const;
    const std::vector<engine::Ref<engine::SceneObject>>& dots() const { return _dots; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void PlaceDots(engine::Vector2 pointer);

    std::vector<engine::Ref<engine::SceneObject>> _dots;
    engine::Vector2 _inputDiff, _initialClick, _endClick, _dragPos;
    engine::Vector3 _ballPos;
    engine::Vector3 initalBallPosition;
};
