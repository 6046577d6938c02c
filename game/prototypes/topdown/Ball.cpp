/*
 * Carries the ball along a list of markers and then hands it to physics. OnShot stores the path,
 * and OnUpdate steps towards the current marker and sphere-casts ahead: a Path hit advances the
 * index, while an Obstacle hit or the approaching end of the path calls Release. Release frees the
 * body and gives it one impulse.
 */
#include "game/prototypes/topdown/Ball.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/foundation/Logger.h"

#include <fmt/format.h>

namespace TopDownShootBall {

void Ball::SpawnEffect() {
    if (!spawnVfx) return;
    if (auto* fx = engine::Instantiate(*spawnVfx, transform().position(), engine::Quaternion::identity()))
        engine::Destroy(fx, 3.0f);
}

void Ball::OnStart() {
    SpawnEffect();
}

void Ball::OnShot(float /*destructionTime*/, std::vector<engine::Ref<engine::SceneObject>> followPath) {
    _followPath = std::move(followPath);
    _currentPathIndex = 0;
    // An empty path leaves following off, which keeps OnUpdate from indexing into an empty list.
    _startFollowingPath = !_followPath.empty();
}

void Ball::OnUpdate() {
    if (!_startFollowingPath) return;
    const auto& target = _followPath[static_cast<size_t>(_currentPathIndex)];
    if (target)
        transform().SetPosition(engine::Vector3::MoveTowards(transform().position(),
                                                             target->transform().position(), followSpeed));
    engine::RaycastHit hit;
    // The index advances on what this cast meets, not on the distance to the target marker.
    if (!engine::Physics::SphereCast(transform().position(), 1.0f, engine::Vector3::forward(), hit, 1.0f))
        return;
    engine::SceneObject* other = hit.sceneObject();
    if (other && other->CompareTag("Obstacle")) {
        _startFollowingPath = false;
        Release();
    } else if (other && other->CompareTag("Path")) {
        _currentPathIndex += 1;
        CommonUI::Logger::Log(fmt::format("{}", _currentPathIndex));
        // Following ends five markers early: with 20 markers the ball is released when the index
        // reaches 15. With six or fewer, the first Path hit releases it.
        if (_currentPathIndex >= static_cast<int>(_followPath.size()) - 5) {
            Release();
            _startFollowingPath = false;
        }
    } else {
        CommonUI::Logger::Log("cou;d not find anything");
    }
}

void Ball::Release() {
    CommonUI::Logger::Log(fmt::format("{}", _currentPathIndex));
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body || _followPath.empty()) return;
    // Must come before the impulse, since a kinematic body does not respond to forces.
    body->isKinematic = false;
    // A ball stopped by an obstacle at the last marker has no next one: it keeps the last direction.
    const int last = static_cast<int>(_followPath.size()) - 1;
    // Aims at the marker after the current one, capped at the last: of 20 markers, index 15 gives
    // 16 and index 19 stays at 19.
    const int next = _currentPathIndex + 1 < last ? _currentPathIndex + 1 : last;
    engine::Vector3 direction;
    if (const auto& marker = _followPath[static_cast<size_t>(next)])
        direction = (marker->transform().position() - transform().position()).Normalized();
    // If the marker is gone or the ball already stands on it, there is no direction to take, so
    // the ball goes forward.
    if (direction.SqrMagnitude() < 1e-8f) direction = engine::Vector3::forward();
    body->AddForce(direction * (finalReleaseForce * engine::Time::deltaTime()), engine::ForceMode::Impulse);
}

void Ball::Destroyer() {
    SpawnEffect();
    engine::Destroy(&sceneObject());
}

} // namespace TopDownShootBall

ENGINE_REFLECT(TopDownShootBall::Ball) {
    using TopDownShootBall::Ball;
    type.Field("spawnVfx", &Ball::spawnVfx);
    type.Field("followSpeed", &Ball::followSpeed);
    type.Field("finalReleaseForce", &Ball::finalReleaseForce);
    type.Operation("Destroyer", &Ball::Destroyer);
}
