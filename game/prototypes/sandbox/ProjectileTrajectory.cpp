/*
 * Keeps a pool of up to MaxDots dots, made once at start, and lays them along a parabola while the
 * button is held. OnUpdate reads the mouse, PlaceDots turns the pull since the press into
 * shotForce, and DotPosition gives each dot its place. The active state of the dots' parent shows
 * or hides the whole preview.
 */
#include "game/prototypes/sandbox/ProjectileTrajectory.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"

using engine::Input;
using engine::Vector2;
using engine::Vector3;

void ProjectileTrajectory::OnStart() {
    initalBallPosition = transform().position();
    // The preview starts at the ball where it stood at start, and the pull is measured from the press.
    _ballPos = initalBallPosition;
    if (!trajectoryDotTemplate) {
        engine::Log::Error("ProjectileTrajectory: no trajectoryDotTemplate");
        return;
    }
    engine::Transform* parent = trajectoryDotParent ? &trajectoryDotParent->transform() : nullptr;
    for (int i = 0; i < MaxDots; ++i)
        if (auto* dot = engine::Instantiate(*trajectoryDotTemplate, parent)) {
            dot->transform().SetLocalScale(Vector3::one() * _initialDotScale);
            _dots.emplace_back(dot);
        }
    // The dots hang under this parent, so it hides them together until the first press.
    if (trajectoryDotParent) trajectoryDotParent->SetActive(false);
}

// Sideways and up, the dot stands where the ball would be after h * s seconds. With the default
// shift and separation of 10, dot 2 has s = 30; at h = 0.02 that is 0.6 s, so a force.y of 10
// under g = -10 raises it by 6 - 1.8 = 4.2.
Vector3 ProjectileTrajectory::DotPosition(int i, Vector3 from, Vector3 force, float h, float g) const {
    const float s = _dotShift + _dotSeparation * static_cast<float>(i);
    return {from.x + force.x * h * s, from.y + force.y * h * s + 0.5f * g * h * h * s * s,
            from.z + force.z * h * static_cast<float>(i)};
}

void ProjectileTrajectory::PlaceDots(Vector2 pointer) {
    _dragPos = pointer;
    // Press minus pointer, so pulling down and left aims up and right. A press at (300, 400)
    // pulled to (280, 350) gives (20, 50), which the default powers of 10 turn into a force of
    // (200, 500, 100).
    _inputDiff = _initialClick - pointer;
    shotForce = {_inputDiff.x * _shootingPowerX, _inputDiff.y * _shootingPowerY, 100};
    const float h = engine::Time::deltaTime();
    const float g = engine::Physics::gravity().y;
    for (int i = 0; i < static_cast<int>(_dots.size()); ++i) {
        if (!_dots[static_cast<size_t>(i)]) continue;
        const bool used = i < _numberOfDots;
        _dots[static_cast<size_t>(i)]->SetActive(used);
        if (used)
            _dots[static_cast<size_t>(i)]->transform().SetPosition(DotPosition(i, _ballPos, shotForce, h, g));
    }
}

void ProjectileTrajectory::OnUpdate() {
    if (_numberOfDots > MaxDots) _numberOfDots = MaxDots;
    const Vector3 m = Input::mousePosition();
    const Vector2 pointer{m.x, m.y};
    if (Input::GetMouseButtonDown(0)) {
        if (trajectoryDotParent) trajectoryDotParent->SetActive(true);
        // Stored before PlaceDots runs below, so a new press is not measured from the previous
        // one.
        _initialClick = pointer;
    }
    // Placed on every held frame, so the arc follows the pull instead of freezing at the press.
    if (Input::GetMouseButton(0)) PlaceDots(pointer);
    if (Input::GetMouseButtonUp(0)) {
        _endClick = pointer;
        if (trajectoryDotParent && trajectoryDotParent->IsActiveSelf()) trajectoryDotParent->SetActive(false);
    }
}

ENGINE_REFLECT(ProjectileTrajectory) {
    type.Field("ball", &ProjectileTrajectory::ball);
    type.Field("trajectoryDotTemplate", &ProjectileTrajectory::trajectoryDotTemplate);
    type.Field("trajectoryDotParent", &ProjectileTrajectory::trajectoryDotParent);
    type.Field("_initialDotScale", &ProjectileTrajectory::_initialDotScale);
    type.Field("_numberOfDots", &ProjectileTrajectory::_numberOfDots);
    type.Field("_shootingPowerX", &ProjectileTrajectory::_shootingPowerX);
    type.Field("_shootingPowerY", &ProjectileTrajectory::_shootingPowerY);
    type.Field("_shootingPowerZ", &ProjectileTrajectory::_shootingPowerZ);
    type.Field("_dotSeparation", &ProjectileTrajectory::_dotSeparation);
    type.Field("_dotShift", &ProjectileTrajectory::_dotShift);
}
