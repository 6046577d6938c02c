#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/prototypes/explosive/IExplosive.h"

#include <memory>

namespace ExplosiveShootBall {

/// A barrel among the bricks: blown up by a hard hit, its blast knocks the nearby bricks loose.
class ExplosiveTarget : public engine::Component, public IExplosive {
public:
    std::shared_ptr<engine::Template> explosionVFX;
    float explosionRadius = 5;
    float explosionForce = 700;
    /// The jolt the blast gives the camera (a BasicCameraShake in the scene), seconds and units.
    float cameraShakeDuration = 0.35f;
    float cameraShakeMagnitude = 0.2f;

    void Explode() override;
    bool HasExploded() const { return _exploded; }

    static constexpr int maxAffectedColliders = 50;

private:
    bool _exploded = false;
};

} // namespace ExplosiveShootBall
