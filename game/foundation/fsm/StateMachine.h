#pragma once

#include "engine/scene/Component.h"
#include "game/foundation/TypeNames.h"
#include "game/foundation/fsm/State.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace CommonUI::FSM {

/// A component that owns one instance of each registered state class, keyed by that class, and
/// forwards the engine's passes to the current state. A concrete machine registers its states in
/// AddStates() and names the initial one; Initialize() runs at start. A derived machine that
/// overrides a pass calls the base version to keep the forwarding.
class StateMachine : public engine::Component {
public:
    /// Registered states in registration order, keyed by their class.
    using StateMap = std::vector<std::pair<std::type_index, std::shared_ptr<State>>>;

    StateMachine() = default;

    const std::string& MachineName() const { return _machineName; }
    void SetMachineName(std::string name) { _machineName = std::move(name); }
    const std::shared_ptr<State>& CurrentState() const { return _currentState; }
    void SetCurrentState(std::shared_ptr<State> state) { _currentState = std::move(state); }
    const std::shared_ptr<State>& InitialState() const { return _initialState; }
    void SetInitialState(std::shared_ptr<State> state) { _initialState = std::move(state); }
    const std::shared_ptr<State>& NextState() const { return _nextState; }
    void SetNextState(std::shared_ptr<State> state) { _nextState = std::move(state); }
    const std::shared_ptr<State>& PreviousState() const { return _previousState; }
    void SetPreviousState(std::shared_ptr<State> state) { _previousState = std::move(state); }
    const StateMap& States() const { return _states; }
    void SetStates(StateMap states) { _states = std::move(states); }

    // Engine passes, forwarded to the current state (nothing while there is none).
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnAnimatorIK(int layerIndex) override;
    void OnAnimatorMove() override;

    /// The derived machine registers its states here and names the initial one.
    virtual void AddStates() = 0;
    /// At start: names the machine, registers the states, initialises them in registration order and
    /// enters the initial state. Throws std::runtime_error("Initial state not specified.") without one.
    virtual void Initialize();

    /// Registers a new T owned by this machine; a second registration of T keeps the first instance.
    template <class T> void AddState() {
        static_assert(std::is_base_of_v<State, T>, "states derive CommonUI::FSM::State");
        if (Find(typeid(T))) return;
        auto state = std::make_shared<T>();
        state->SetMachine(this);
        _states.emplace_back(std::type_index(typeid(T)), std::move(state));
    }
    /// InitialState = the registered T (std::out_of_range when T is not registered).
    template <class T> void SetInitialState() { _initialState = Lookup(typeid(T)); }
    /// Exits the current state and enters the registered T. An unregistered T throws
    /// std::runtime_error before any Exit(); PreviousState has already taken the current state then.
    template <class T> void ChangeState() { ChangeState(typeid(T)); }
    /// Changes to the registered state of PreviousState's class.
    void GoToPreviousState();
    template <class T> bool ContainsState() const { return Find(typeid(T)) != nullptr; }
    /// The registered T (std::out_of_range when T is not registered).
    template <class T> T* GetState() const { return As<T>(Lookup(typeid(T)), "registered"); }
    /// The current state as a T: null when there is none, std::invalid_argument when it is no T.
    template <class T> T* GetCurrentState() const { return As<T>(_currentState, "current"); }
    template <class T> T* GetPreviousState() const { return As<T>(_previousState, "previous"); }
    /// True when the current state's exact class is T (a subclass of T does not count).
    template <class T> bool IsCurrentState() const { return IsExactly(_currentState, typeid(T)); }
    template <class T> bool IsPreviousState() const { return IsExactly(_previousState, typeid(T)); }
    /// Unregisters T; a current or previous T stays designated until the next change.
    template <class T> void RemoveState() { RemoveState(typeid(T)); }
    void RemoveAllStates() { _states.clear(); }

private:
    void ChangeState(const std::type_info& type);
    void RemoveState(const std::type_info& type);
    std::shared_ptr<State> Find(const std::type_info& type) const;
    /// The registered state of `type`; std::out_of_range when there is none.
    std::shared_ptr<State> Lookup(const std::type_info& type) const;
    static bool IsExactly(const std::shared_ptr<State>& state, const std::type_info& type);
    template <class T> static T* As(const std::shared_ptr<State>& state, const char* which) {
        if (!state) return nullptr;
        if (auto* t = dynamic_cast<T*>(state.get())) return t;
        const State& s = *state;
        throw std::invalid_argument("The " + std::string(which) + " state " + TypeNames::Full(typeid(s)) +
                                    " is not a " + TypeNames::Full(typeid(T)));
    }

    std::string _machineName;
    // Shared so that a state removed while current stays alive until the machine leaves it.
    std::shared_ptr<State> _currentState, _initialState, _nextState, _previousState;
    StateMap _states;
};

template <class T> T* State::GetMachine() const {
    StateMachine* machine = Machine();
    if (!machine) return nullptr;
    if (auto* t = dynamic_cast<T*>(machine)) return t;
    throw std::invalid_argument("The machine " + TypeNames::Full(typeid(*machine)) + " of state " +
                                StateName() + " is not a " + TypeNames::Full(typeid(T)));
}

} // namespace CommonUI::FSM
