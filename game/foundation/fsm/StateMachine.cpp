/*
 * Registers and initialises a set of states at start, then hands each engine pass to whichever one
 * is current. A change finds its target by exact class, leaves the old state and enters the new
 * one. The registry and the current, previous and next pointers are separate, so erasing a
 * registry entry does not clear a pointer to that state.
 */
#include "game/foundation/fsm/StateMachine.h"

#include "engine/scene/Reflect.h"

#include <algorithm>

namespace CommonUI::FSM {

void StateMachine::OnStart() {
    Initialize();
}

// Each pass keeps the state alive for the call: a state may change (or remove) itself meanwhile.
void StateMachine::OnUpdate() {
    if (auto state = _currentState) state->Tick();
}

void StateMachine::OnPhysicsStep() {
    if (auto state = _currentState) state->PhysicsTick();
}

void StateMachine::OnTriggerEnter(engine::Collider& other) {
    if (auto state = _currentState) state->TriggerEnter(other);
}

void StateMachine::OnTriggerStay(engine::Collider& other) {
    if (auto state = _currentState) state->TriggerStay(other);
}

void StateMachine::OnTriggerExit(engine::Collider& other) {
    if (auto state = _currentState) state->TriggerExit(other);
}

void StateMachine::OnAnimatorIK(int layerIndex) {
    if (auto state = _currentState) state->AnimatorIK(layerIndex);
}

void StateMachine::OnAnimatorMove() {
    if (auto state = _currentState) state->AnimatorMove();
}

void StateMachine::Initialize() {
    if (_machineName.empty()) _machineName = TypeNames::Short(typeid(*this));
    AddStates();
    _currentState = _initialState;
    // Checked after AddStates() and before any state is initialised, so a machine without an
    // initial state runs no state code.
    if (!_currentState) throw std::runtime_error("Initial state not specified.");
    // A snapshot: a state's Initialize() may register or remove states.
    StateMap states = _states;
    for (auto& [type, state] : states) {
        // AddState() has already linked its states; linking again also covers those that came in
        // through SetStates().
        state->SetMachine(this);
        state->Initialize();
    }
    if (auto state = _currentState) state->Enter();
}

void StateMachine::ChangeState(const std::type_info& type) {
    // Changing from A to B sets previous to A and next to B, runs A's Exit(), makes B current,
    // clears next, then runs B's Enter().
    _previousState = _currentState;
    std::shared_ptr<State> next;
    try {
        next = Lookup(type);
    } catch (const std::out_of_range& e) {
        throw std::runtime_error("\n >>> " + TypeNames::Full(type) +
                                 " could not be found in the state machine. You might want to add it in "
                                 "AddStates() of derived stateMachine. Error: " +
                                 e.what());
    }
    _nextState = std::move(next);
    // Exit() runs with CurrentState still the old state and NextState already the new one.
    std::shared_ptr<State> old = _currentState;
    if (old) old->Exit(); // a machine that has not started yet has nothing to leave
    // Read after Exit(), so a SetNextState() made inside Exit() decides which state is entered.
    _currentState = std::move(_nextState);
    _nextState = nullptr;
    if (auto state = _currentState) state->Enter();
}

// Two calls in a row swap two states: after A was left for B, the first returns to A with B as
// previous, the second returns to B.
void StateMachine::GoToPreviousState() {
    if (!_previousState)
        throw std::logic_error("GoToPreviousState: " + (_machineName.empty() ? TypeName() : _machineName) +
                               " has no previous state");
    const State& previous = *_previousState;
    // Goes through the registry, not the stored pointer, so a previous state that has since been
    // removed throws std::runtime_error. The type_info stays valid even though ChangeState()
    // overwrites _previousState first.
    ChangeState(typeid(previous));
}

void StateMachine::RemoveState(const std::type_info& type) {
    // Removing a class that is not registered does nothing.
    auto it = std::find_if(_states.begin(), _states.end(), [&](const auto& e) { return e.first == type; });
    if (it != _states.end()) _states.erase(it);
}

std::shared_ptr<State> StateMachine::Find(const std::type_info& type) const {
    // Keys match the exact class only: asking for a base class does not find a state registered
    // under a derived one.
    for (const auto& [key, state] : _states)
        if (key == type) return state;
    return nullptr;
}

std::shared_ptr<State> StateMachine::Lookup(const std::type_info& type) const {
    if (auto state = Find(type)) return state;
    throw std::out_of_range("no state registered under " + TypeNames::Full(type));
}

bool StateMachine::IsExactly(const std::shared_ptr<State>& state, const std::type_info& type) {
    if (!state) return false;
    const State& s = *state;
    return typeid(s) == type;
}

} // namespace CommonUI::FSM

ENGINE_REFLECT(CommonUI::FSM::StateMachine) {
    using CommonUI::FSM::StateMachine;
    type.Operation("GoToPreviousState", &StateMachine::GoToPreviousState);
    type.Operation("RemoveAllStates", &StateMachine::RemoveAllStates);
}
