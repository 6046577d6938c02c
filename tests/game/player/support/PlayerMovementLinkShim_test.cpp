// TEMPORARY, tests only: the carrier control's source arrives on another branch. Until it is merged
// these empty hooks give PlayerMovement a vtable and a registered type, so the role tests can put one
// on a footballer and the footballer template loads. Delete this file when PlayerMovement.cpp lands.
#include "engine/scene/Reflect.h"
#include "game/player/PlayerMovement.h"

namespace Vantoro {

void PlayerMovement::ZConstraint(float z) {
    _currentZConstraint = z;
    _hasZConstraint = true;
}
void PlayerMovement::OnStart() {}
void PlayerMovement::OnDestroy() {}
void PlayerMovement::OnPhysicsStep() {}
void PlayerMovement::OnUpdate() {}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::PlayerMovement) {
    using Vantoro::PlayerMovement;
    type.Field("dotCount", &PlayerMovement::dotCount);
    type.Field("dotTemplate", &PlayerMovement::dotTemplate);
    type.Field("dotHitIndicator", &PlayerMovement::dotHitIndicator);
    type.Field("shootPosition", &PlayerMovement::shootPosition);
}
