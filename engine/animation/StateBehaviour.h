#pragma once

#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;

/// Code attached to a state of an animator controller. Each animator makes its own instance of every
/// behaviour its controller names (registered types, created by name with their authored fields) and
/// calls it as the state is entered, played and left. Entering the next state comes before leaving the
/// last one: with a cross-fade, the old state is left when it has faded out.
class StateBehaviour : public Object {
public:
    /// The first frame the state plays (the start of the transition into it).
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    /// Every frame the state plays, after its time advanced (both states during a transition).
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    /// The state stopped playing (the end of the transition away from it).
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex);
};

} // namespace engine
