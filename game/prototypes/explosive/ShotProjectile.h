#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace ExplosiveShootBall {

/// The tap-to-fire cannon: it turns toward the pointer and fires a projectile on every press.
class ShotProjectile : public engine::Component {
public:
    engine::Ref<engine::Transform> _projectilePivot;
    engine::Ref<engine::Camera> _fpsCamera;
    std::shared_ptr<engine::Template> _projectileTemplate;
    float _projectileForce = 0;

    void OnStart() override;
    void OnUpdate() override;

private:
    void Aim();
    void Fire();
};

} // namespace ExplosiveShootBall
