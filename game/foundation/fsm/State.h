#pragma once

#include "engine/core/Object.h"

#include <string>

namespace engine {
class Collider;
}

namespace CommonUI::FSM {

class StateMachine;

/// One state of a StateMachine. The machine owns a single instance per state class and forwards its
/// frame, physics-step, trigger and animator passes to the current state only. States reach their
/// machine through Machine(), never each other. GetMachine<T>() is defined in StateMachine.h.
class State {
public:
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    virtual ~State() = default;

    /// Display name; the class name without namespace once the machine has initialised the state.
    const std::string& StateName() const { return _stateName; }
    void SetStateName(std::string name) { _stateName = std::move(name); }

    /// The owning machine; null before registration or once the machine is gone.
    virtual StateMachine* Machine() const;
    virtual void SetMachine(StateMachine* machine);

    /// Once, at machine initialisation: names the state after its class when it has no name yet.
    virtual void Initialize();
    virtual void Enter() {}
    virtual void Tick() {}
    virtual void Exit() {}
    virtual void AnimatorIK(int /*layerIndex*/) {}
    virtual void AnimatorMove() {}
    virtual void PhysicsTick() {}
    virtual void TriggerEnter(engine::Collider& /*other*/) {}
    virtual void TriggerStay(engine::Collider& /*other*/) {}
    virtual void TriggerExit(engine::Collider& /*other*/) {}

    /// Machine() as a T: null when there is no machine; std::invalid_argument when it is not a T.
    template <class T> T* GetMachine() const;

private:
    std::string _stateName;
    engine::Ref<StateMachine> _machine;
};

} // namespace CommonUI::FSM
