/*
 * Turns the straight-line distance from the start point into a percentage of the distance to the
 * end marker, then passes it to the progress bar and reports a win at 100. OnStart has to fix both
 * points first.
 */
#include "game/prototypes/explosive/DistancePercentageCalculator.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/prototypes/explosive/GameManager.h"
#include "game/prototypes/explosive/ProgressBar.h"

namespace ExplosiveShootBall {

void DistancePercentageCalculator::OnStart() {
    _startPosition = transform().position();
    engine::SceneObject* end = engine::World::Get().FindWithTag("EndMarker");
    if (!end) {
        engine::Log::Error("DistancePercentageCalculator: the scene has no object tagged \"EndMarker\"; "
                           "the course has no end");
        // Without this, _maxDistance would stay 0 and OnUpdate would count the run as won.
        SetEnabled(false);
        return;
    }
    _endPosition = end->transform().position();
    _progressBar = engine::FindObjectOfType<ProgressBar>();
    _maxDistance = engine::Vector3::Distance(_startPosition, _endPosition);
}

void DistancePercentageCalculator::OnUpdate() {
    // A marker on the start line is a course already run.
    const float done = _maxDistance > 0 ? engine::Vector3::Distance(_startPosition, transform().position()) /
                                              _maxDistance * 100.0f
                                        : 100.0f;
    if (_progressBar) _progressBar->Value = done;
    // Holds on later frames too, so PlayerWon is called on each update spent at or beyond the full
    // distance.
    if (done >= 100.0f)
        if (auto* gm = GameManager::instance.Get()) gm->PlayerWon();
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::DistancePercentageCalculator) {}
