#include "game/prototypes/explosive/BallCollider.h"

#include "engine/physics/Collision.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/prototypes/explosive/IExplosive.h"

namespace ExplosiveShootBall {

void BallCollider::OnStart() {
    _rigidbody = GetComponent<engine::Rigidbody>();
}

void BallCollider::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.sceneObject();
    if (!other || !other->CompareTag("Explosive")) return;
    // The speed the ball hit with: by the time the contact is heard the solver has already slowed
    // it, and explosives stand still, so the relative velocity is the ball's own speed before impact.
    if (collision.relativeVelocity.SqrMagnitude() <= impactForceThreshold) return;
    for (const auto& c : other->components())
        if (auto* explosive = dynamic_cast<IExplosive*>(c.get()); explosive && !c->IsDestroying()) {
            explosive->Explode();
            return;
        }
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::BallCollider) {
    type.Field("impactForceThreshold", &ExplosiveShootBall::BallCollider::impactForceThreshold);
}
