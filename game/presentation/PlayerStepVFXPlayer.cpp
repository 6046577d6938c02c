/*
 * Finds the particle system on its own object at creation and plays it on request; without one,
 * playVFX does nothing.
 */
#include "game/presentation/PlayerStepVFXPlayer.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

void PlayerStepVFXPlayer::OnCreate() {
    _particleSystem = GetComponent<engine::ParticleSystem>();
}

void PlayerStepVFXPlayer::playVFX() {
    if (auto* particles = _particleSystem.Get()) particles->Play();
}

ENGINE_REFLECT(PlayerStepVFXPlayer) {
    type.Operation("playVFX", &PlayerStepVFXPlayer::playVFX);
}
