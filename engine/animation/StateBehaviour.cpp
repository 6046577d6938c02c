/*
 * Gives the state callbacks empty bodies, so a derived behaviour overrides just the ones it needs.
 */
#include "engine/animation/StateBehaviour.h"

#include "engine/animation/Animator.h"

namespace engine {

void StateBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {}
void StateBehaviour::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {}
void StateBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&, int) {}

} // namespace engine
