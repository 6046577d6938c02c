/*
 * Holds the link from a state to its machine and gives the state a default name at initialisation.
 */
#include "game/foundation/fsm/State.h"

#include "game/foundation/TypeNames.h"
#include "game/foundation/fsm/StateMachine.h"

#include <typeinfo>

namespace CommonUI::FSM {

StateMachine* State::Machine() const {
    return _machine.Get();
}

void State::SetMachine(StateMachine* machine) {
    _machine = engine::Ref<StateMachine>(machine);
}

void State::Initialize() {
    // typeid(*this) yields the dynamic class, so a derived state is named after itself; a name set
    // earlier is kept.
    if (_stateName.empty()) _stateName = TypeNames::Short(typeid(*this));
}

} // namespace CommonUI::FSM
