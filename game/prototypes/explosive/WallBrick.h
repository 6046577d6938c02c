#pragma once

#include "engine/scene/Component.h"
#include "game/prototypes/explosive/IEnvironmentalObject.h"

namespace ExplosiveShootBall {

/// One brick of a wall: held still until a blast knocks it loose; loose, it no longer counts as wall.
class WallBrick : public engine::Component, public IEnvironmentalObject {
public:
    void OnExplosion(engine::Vector3 origin, float force, float explosionRadius) override;
    void RemoveBrick();
    bool IsLoose() const { return _loose; }

    static constexpr float removalDelay = 5.0f;
    static constexpr float destroyDelay = 3.0f;

private:
    bool _loose = false;
};

} // namespace ExplosiveShootBall
