#pragma once

#include "engine/core/Vector3.h"

namespace ExplosiveShootBall {

/// Something a nearby blast acts on.
class IEnvironmentalObject {
public:
    virtual ~IEnvironmentalObject() = default;
    virtual void OnExplosion(engine::Vector3 origin, float force, float explosionRadius) = 0;
};

} // namespace ExplosiveShootBall
