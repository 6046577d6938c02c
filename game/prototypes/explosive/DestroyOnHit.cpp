/*
 * Destroys the whole scene object of an entering collider, not just the collider, unless its tag
 * is listed in excludedTags; an empty list spares nothing.
 */
#include "game/prototypes/explosive/DestroyOnHit.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace ExplosiveShootBall {

void DestroyOnHit::OnTriggerEnter(engine::Collider& other) {
    if (std::find(excludedTags.begin(), excludedTags.end(), other.tag()) != excludedTags.end()) return;
    engine::Destroy(&other.sceneObject());
}

} // namespace ExplosiveShootBall

ENGINE_REFLECT(ExplosiveShootBall::DestroyOnHit) {
    type.Field("excludedTags", &ExplosiveShootBall::DestroyOnHit::excludedTags);
}
