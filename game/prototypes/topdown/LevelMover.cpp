/*
 * Shifts its object each frame by speed times frame time: at the default -3, a frame of 0.02 s
 * moves it -0.06 along its local forward axis.
 */
#include "game/prototypes/topdown/LevelMover.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/prototypes/topdown/GameManager.h"

namespace TopDownShootBall {

void LevelMover::OnUpdate() {
    GameManager* gm = GameManager::instance();
    if (!gm || !gm->PlayerCanMove) return;
    transform().Translate(engine::Vector3::forward() * (gm->GameSpeed() * engine::Time::deltaTime()),
                          engine::Space::Self);
}

} // namespace TopDownShootBall

ENGINE_REFLECT(TopDownShootBall::LevelMover) {}
