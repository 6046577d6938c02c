/*
 * Plays a sound through the shared SoundManager when an object with the obstacle or ground tag
 * enters the ball's trigger. Without a manager, or with neither tag, nothing plays; a repeated
 * entry plays the sound again.
 */
#include "game/presentation/BallSfx.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/presentation/SoundManager.h"

void BallSfx::OnTriggerEnter(engine::Collider& other) {
    auto* sound = SoundManager::Instance();
    if (!sound) return;
    // The obstacle comes first, so one tag for both plays the obstacle's sound.
    if (other.sceneObject().CompareTag(obstacleTag))
        sound->PlayAudio(AudioLabel::BallHittingObstacle);
    else if (other.sceneObject().CompareTag(groundTag))
        sound->PlayAudio(AudioLabel::BallHittingGround);
}

ENGINE_REFLECT(BallSfx) {
    type.Field("groundTag", &BallSfx::groundTag);
    type.Field("obstacleTag", &BallSfx::obstacleTag);
}
