/*
 * Counts the balls carrying a ShotBall marker that enter the trigger and replays the star effect
 * for each; other colliders are ignored. GUI2 picks the count up by polling score().
 */
#include "game/prototypes/hoop/GoalArea.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/prototypes/hoop/ShotBall.h"

void GoalArea::OnStart() {
    _score = 0;
}

void GoalArea::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetComponent<ShotBall>()) return;
    ++_score;
    engine::Log::Infof("Hoop: score {}", _score);
    if (psStar) {
        // Stopped first so that a goal during a running effect starts it afresh.
        psStar->Stop();
        psStar->Play();
    }
}

ENGINE_REFLECT(GoalArea) {
    type.Field("psStar", &GoalArea::psStar);
}
