// The state machine keyed by state class: registration and initialisation order, changes and their
// failure, forwarding of the engine passes to the current state only, class-keyed and exact-class
// checks.
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/fsm/StateMachine.h"
#include "support/EngineTest.h"
#include "support/HookJournal.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

using namespace engine;
using CommonUI::FSM::State;
using CommonUI::FSM::StateMachine;
using testing::ElementsAre;

namespace fsm_test {

// Shared by all the noted states, so entries from different states and machines land in one
// sequence as "Name:what". It outlives a single test, which is why the fixture clears it.
testing_support::HookJournal journal;

class Noted : public State {
public:
    // The name is read when the note is made, so a state renamed to "Tending" writes
    // "Tending:Init" and one still without a name writes ":Enter".
    void Note(const std::string& what) { journal.Note(StateName(), what); }
    // The base part runs before the note, so the note reflects an initialised state.
    void Initialize() override {
        State::Initialize();
        Note("Init");
    }
    void Enter() override { Note("Enter"); }
    void Exit() override { Note("Exit"); }
    void Tick() override {
        Note("Tick");
        // Runs after the note, so whatever the callback causes appears behind "Tick". The check is
        // needed because calling an empty std::function throws.
        if (onTick) onTick();
    }
    void PhysicsTick() override { Note("PhysicsTick"); }
    void TriggerEnter(Collider& other) override { NoteCollider("TriggerEnter", other); }
    void TriggerStay(Collider& other) override { NoteCollider("TriggerStay", other); }
    void TriggerExit(Collider& other) override { NoteCollider("TriggerExit", other); }
    void AnimatorIK(int layerIndex) override { Note("AnimatorIK " + std::to_string(layerIndex)); }
    void AnimatorMove() override { Note("AnimatorMove"); }

    std::function<void()> onTick;
    const Collider* lastCollider = nullptr;

private:
    void NoteCollider(const std::string& what, Collider& other) {
        lastCollider = &other;
        Note(what);
    }
};
// The classes add nothing, because the type itself is the registration key. C is left out of the
// machines here to provoke failed lookups, and SubA separates "is exactly A" from "derives from
// A".
class A : public Noted {};
class B : public Noted {};
class C : public Noted {};
class SubA : public A {};

/// Registers A then B, A initial.
class TwoStateMachine : public StateMachine {
public:
    // The order of these calls is the order in which the states are initialised and listed.
    void AddStates() override {
        AddState<A>();
        AddState<B>();
        SetInitialState<A>();
    }
};

/// Registers a subclass of A and B, the subclass initial.
class SubclassMachine : public StateMachine {
public:
    // A itself is not registered, so looking up A must fail although a SubA is present.
    void AddStates() override {
        AddState<SubA>();
        AddState<B>();
        SetInitialState<SubA>();
    }
};

/// Forgets to name its initial state.
class NoInitialMachine : public StateMachine {
public:
    void AddStates() override { AddState<A>(); }
};

} // namespace fsm_test

// Links the class to its base's reflection data. This entry lists no operation of its own, so
// calling GoToPreviousState by name depends on that link.
ENGINE_REFLECT(fsm_test::TwoStateMachine) {
    type.Base<CommonUI::FSM::StateMachine>();
}
ENGINE_REFLECT(fsm_test::SubclassMachine) {
    type.Base<CommonUI::FSM::StateMachine>();
}
ENGINE_REFLECT(fsm_test::NoInitialMachine) {
    type.Base<CommonUI::FSM::StateMachine>();
}

namespace {
using namespace fsm_test;

// Frames this short run no physics step within a test.
constexpr double kNoStep = 0.001;

// Colliders come from the physics module; the machine only passes the reference through.
Collider& SomeCollider() {
    // Static storage gives the same address on each call, which the pass-through check compares.
    // No Collider is constructed in it, so states may keep or compare the address but must not use
    // its members.
    alignas(std::max_align_t) static unsigned char storage[64];
    return *reinterpret_cast<Collider*>(storage);
}

class StateMachineTest : public testing_support::EngineTest {
protected:
    // The journal is emptied for each test, since notes of an earlier one would break the exact
    // sequence checks.
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
    }
    // The machine is attached but not started; that takes a frame. Tests use this gap to add
    // states, set names or change state early.
    template <class M> M* MakeMachine() { return SceneObject::Create("Machine")->AddComponent<M>(); }
    /// A started TwoStateMachine with the start's notes cleared.
    TwoStateMachine* Started() {
        // This one frame initialises both states, enters A and ticks it once. The caller gets a
        // machine in A with no previous state and an empty journal.
        auto* m = MakeMachine<TwoStateMachine>();
        RunFrames(1, kNoStep);
        journal.clear();
        return m;
    }
};

TEST_F(StateMachineTest, StartInitialisesInRegistrationOrderThenEntersInitialState) {
    auto* m = MakeMachine<TwoStateMachine>();
    EXPECT_EQ(m->CurrentState(), nullptr) << "inert until start";
    RunFrames(1, kNoStep);
    // The starting frame already includes a tick. No PhysicsTick shows up because the frame is too
    // short for a physics step.
    EXPECT_THAT(journal, ElementsAre("A:Init", "B:Init", "A:Enter", "A:Tick"));
    EXPECT_EQ(m->MachineName(), "TwoStateMachine");
    EXPECT_EQ(m->PreviousState(), nullptr) << "no Exit precedes the first Enter";
    ASSERT_EQ(m->States().size(), 2u);
    EXPECT_EQ(m->States()[0].second->StateName(), "A");
    EXPECT_EQ(m->States()[1].second->StateName(), "B");
    // B has not been entered, yet it already knows its machine.
    EXPECT_EQ(m->GetState<B>()->Machine(), m);
    EXPECT_EQ(m->GetState<B>()->GetMachine<TwoStateMachine>(), m);
}

TEST_F(StateMachineTest, PresetNamesAreKept) {
    auto* m = MakeMachine<TwoStateMachine>();
    m->SetMachineName("Keeper");
    // When the machine starts, its own AddStates asks for A again and finds this instance, so the
    // custom name survives. B is appended behind it.
    m->AddState<A>();
    m->GetState<A>()->SetStateName("Tending");
    RunFrames(1, kNoStep);
    EXPECT_EQ(m->MachineName(), "Keeper");
    EXPECT_THAT(journal, ElementsAre("Tending:Init", "B:Init", "Tending:Enter", "Tending:Tick"))
        << "the state added before start stays first and keeps its instance";
}

TEST_F(StateMachineTest, ChangeExitsOldBeforeEnteringNewAndGoesBack) {
    auto* m = Started();
    State* a = m->GetState<A>();
    State* b = m->GetState<B>();
    m->ChangeState<B>();
    EXPECT_THAT(journal, ElementsAre("A:Exit", "B:Enter"));
    EXPECT_EQ(m->CurrentState().get(), b);
    EXPECT_EQ(m->PreviousState().get(), a);
    // The next state is set just for the duration of a change.
    EXPECT_EQ(m->NextState(), nullptr);
    journal.clear();
    // Going back is an ordinary change, so current and previous swap: after A to B, it leads to A
    // with B as previous. A second call would return to B.
    m->GoToPreviousState();
    EXPECT_THAT(journal, ElementsAre("B:Exit", "A:Enter"));
    EXPECT_EQ(m->CurrentState().get(), a);
    EXPECT_EQ(m->PreviousState().get(), b);
    journal.clear();
    // Changing to the current class is not skipped. The state exits and re-enters, and it becomes
    // its own previous state.
    m->ChangeState<A>();
    EXPECT_THAT(journal, ElementsAre("A:Exit", "A:Enter")) << "the same instance leaves and comes back";
    EXPECT_EQ(m->PreviousState().get(), a);
}

struct Seen {
    State *current = nullptr, *next = nullptr, *previous = nullptr;
};
/// Records what the machine designates while the state leaves and enters.
class LookingState : public State {
public:
    void Enter() override {
        auto* m = Machine();
        atEnter = {m->CurrentState().get(), m->NextState().get(), m->PreviousState().get()};
    }
    void Exit() override {
        auto* m = Machine();
        atExit = {m->CurrentState().get(), m->NextState().get(), m->PreviousState().get()};
    }
    // Static, so both looking states write to the same two snapshots and the latest hook wins. The
    // start fills atEnter first, then the change under test overwrites it.
    static inline Seen atEnter, atExit;
};
class Looking1 : public LookingState {};
class Looking2 : public LookingState {};
class LookingMachine : public StateMachine {
public:
    void AddStates() override {
        AddState<Looking1>();
        AddState<Looking2>();
        SetInitialState<Looking1>();
    }
};

TEST_F(StateMachineTest, ExitSeesNextStateAndEnterSeesPreviousState) {
    auto* m = MakeMachine<LookingMachine>();
    RunFrames(1, kNoStep);
    State* one = m->GetState<Looking1>();
    State* two = m->GetState<Looking2>();
    // Pins the order inside a change: previous becomes one, next becomes two, one exits, current
    // becomes two and next is cleared, then two enters. Hooks that read these designations depend
    // on that order.
    m->ChangeState<Looking2>();
    EXPECT_EQ(LookingState::atExit.current, one);
    EXPECT_EQ(LookingState::atExit.next, two);
    EXPECT_EQ(LookingState::atExit.previous, one);
    EXPECT_EQ(LookingState::atEnter.current, two);
    EXPECT_EQ(LookingState::atEnter.next, nullptr);
    EXPECT_EQ(LookingState::atEnter.previous, one);
}

TEST_F(StateMachineTest, ChangeToUnregisteredClassFailsBeforeExitWithItsFullName) {
    auto* m = Started();
    State* a = m->GetState<A>();
    // Caught by hand because the full text is compared, including the namespace-qualified class
    // name.
    try {
        m->ChangeState<C>();
        FAIL() << "the change should fail";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "\n >>> fsm_test::C could not be found in the state machine. You might want to add it in "
                  "AddStates() of derived stateMachine. Error: no state registered under fsm_test::C");
    }
    EXPECT_TRUE(journal.empty()) << "no Exit, no Enter";
    EXPECT_EQ(m->CurrentState().get(), a) << "the current state keeps running";
    EXPECT_EQ(m->PreviousState().get(), a) << "previous was already taken before the lookup";
    EXPECT_EQ(m->NextState(), nullptr);
    RunFrames(1, kNoStep);
    EXPECT_THAT(journal, ElementsAre("A:Tick"));
}

TEST_F(StateMachineTest, FailedChangeInsideTickIsLoggedAndTheFrameGoesOn) {
    auto* m = Started();
    // The exception leaves the tick and is logged by the engine rather than ending the frame. A
    // stays current, so the second frame ticks it and fails again.
    m->GetState<A>()->onTick = [m] { m->ChangeState<C>(); };
    RunFrames(2, kNoStep);
    EXPECT_TRUE(rec.Logged("fsm_test::C could not be found in the state machine."));
    EXPECT_THAT(journal, ElementsAre("A:Tick", "A:Tick"));
}

TEST_F(StateMachineTest, NoInitialStateIsAnErrorAndTheMachineStaysSilent) {
    auto* m = MakeMachine<NoInitialMachine>();
    // Frames of 0.02 are long enough for physics steps, so a wrongly forwarded PhysicsTick would
    // show up as well.
    RunFrames(3, 0.02);
    EXPECT_TRUE(rec.Logged("Initial state not specified."));
    // Even A:Init is absent, so the missing initial state is noticed before the registered states
    // are initialised.
    EXPECT_TRUE(journal.empty()) << "nothing initialised, entered or forwarded";
    EXPECT_EQ(m->CurrentState(), nullptr);
    // Called directly, as no physics or animation runs here. With no current state these hooks
    // must do nothing.
    m->OnTriggerEnter(SomeCollider());
    m->OnAnimatorMove();
    EXPECT_TRUE(journal.empty());
}

TEST_F(StateMachineTest, PassesReachOnlyTheCurrentState) {
    struct Case {
        const char* pass;
        std::function<void(StateMachine&)> run;
        std::string expected;
    };
    // Each case calls one engine hook directly instead of running a frame, so exactly one note is
    // expected.
    const std::vector<Case> cases = {
        {"frame", [](StateMachine& m) { m.OnUpdate(); }, "Tick"},
        {"physics step", [](StateMachine& m) { m.OnPhysicsStep(); }, "PhysicsTick"},
        {"trigger enter", [](StateMachine& m) { m.OnTriggerEnter(SomeCollider()); }, "TriggerEnter"},
        {"trigger stay", [](StateMachine& m) { m.OnTriggerStay(SomeCollider()); }, "TriggerStay"},
        {"trigger exit", [](StateMachine& m) { m.OnTriggerExit(SomeCollider()); }, "TriggerExit"},
        {"inverse kinematics", [](StateMachine& m) { m.OnAnimatorIK(2); }, "AnimatorIK 2"},
        {"root motion", [](StateMachine& m) { m.OnAnimatorMove(); }, "AnimatorMove"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pass);
        // The idle machine has to be tried before Started is called, because the frame run there
        // starts it too. Machines from earlier cases also tick in that frame, and Started clears
        // their notes.
        auto* idle = MakeMachine<TwoStateMachine>();
        journal.clear();
        c.run(*idle);
        EXPECT_TRUE(journal.empty()) << "a machine that has not started forwards nothing";

        auto* m = Started();
        c.run(*m);
        EXPECT_THAT(journal, ElementsAre("A:" + c.expected));
        m->ChangeState<B>();
        // Drops the "A:Exit" and "B:Enter" notes, leaving just the forwarded call.
        journal.clear();
        c.run(*m);
        EXPECT_THAT(journal, ElementsAre("B:" + c.expected));
    }
    auto* m = Started();
    m->OnTriggerStay(SomeCollider());
    EXPECT_EQ(m->GetState<A>()->lastCollider, &SomeCollider()) << "the collider is passed through";
}

TEST_F(StateMachineTest, EngineDrivesFrameAndPhysicsPasses) {
    Started();
    RunFrames(1, 0.02); // exactly one physics step, then the frame
    EXPECT_THAT(journal, ElementsAre("A:PhysicsTick", "A:Tick"));
}

TEST_F(StateMachineTest, ChangeInsideTickCompletesBeforeTheCallReturns) {
    auto* m = Started();
    bool newStateCurrent = false;
    // Captures a local by reference, which is fine here because A stops ticking after this change
    // and the callback does not run again.
    m->GetState<A>()->onTick = [&] {
        m->ChangeState<B>();
        newStateCurrent = m->IsCurrentState<B>();
        journal.push_back("rest of A:Tick");
    };
    RunFrames(1, kNoStep);
    // The change nests inside A's running tick, and A's remaining code still runs after it has
    // exited. B gets no tick in this frame; its first comes in the next.
    EXPECT_THAT(journal, ElementsAre("A:Tick", "A:Exit", "B:Enter", "rest of A:Tick"));
    EXPECT_TRUE(newStateCurrent);
    journal.clear();
    RunFrames(1, kNoStep);
    EXPECT_THAT(journal, ElementsAre("B:Tick"));
}

TEST_F(StateMachineTest, StatesAreKeyedByExactClass) {
    auto* m = MakeMachine<SubclassMachine>();
    RunFrames(1, kNoStep);
    SubA* sub = m->GetState<SubA>();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->StateName(), "SubA");

    EXPECT_TRUE(m->IsCurrentState<SubA>());
    EXPECT_FALSE(m->IsCurrentState<A>()) << "a subclass is not the exact class";
    EXPECT_FALSE(m->IsCurrentState<B>());
    // The typed getters cast, while the Is checks compare the exact class. With SubA current,
    // asking for A returns it, asking for B throws, and having no state at all gives null.
    EXPECT_EQ(m->GetCurrentState<A>(), sub) << "but it is an A";
    EXPECT_THROW(m->GetCurrentState<B>(), std::invalid_argument);
    EXPECT_EQ(m->GetPreviousState<A>(), nullptr) << "no previous state yet";
    EXPECT_FALSE(m->IsPreviousState<SubA>());

    EXPECT_TRUE(m->ContainsState<SubA>());
    EXPECT_FALSE(m->ContainsState<A>()) << "registered under its own class only";
    EXPECT_THROW(m->GetState<A>(), std::out_of_range);
    // A failed change still takes the current state as previous, so the checks for "no previous
    // state yet" have to come before this line.
    EXPECT_THROW(m->ChangeState<A>(), std::runtime_error);

    m->ChangeState<B>();
    EXPECT_TRUE(m->IsPreviousState<SubA>());
    EXPECT_FALSE(m->IsPreviousState<A>());
    EXPECT_EQ(m->GetPreviousState<A>(), sub);
    EXPECT_THROW(m->GetPreviousState<B>(), std::invalid_argument);
}

TEST_F(StateMachineTest, RegistrationKeepsTheFirstInstanceAndRemovalOnlyUnregisters) {
    auto* m = Started();
    A* a = m->GetState<A>();
    // Adding a registered class again is ignored: the list stays at two entries and pointers
    // fetched earlier remain the registered ones.
    m->AddState<A>();
    EXPECT_EQ(m->GetState<A>(), a);
    EXPECT_EQ(m->States().size(), 2u);

    // Removal affects the lookup by class, not the machine's hold on its current state, so A goes
    // on ticking and still gets its Exit when the machine leaves it.
    m->RemoveState<A>();
    EXPECT_FALSE(m->ContainsState<A>());
    EXPECT_EQ(m->CurrentState().get(), a) << "the removed state stays current";
    RunFrames(1, kNoStep);
    EXPECT_THAT(journal, ElementsAre("A:Tick"));

    journal.clear();
    m->ChangeState<B>();
    EXPECT_THAT(journal, ElementsAre("A:Exit", "B:Enter"));
    // A is still remembered as previous, but going back looks its class up again. That lookup
    // fails before B exits, so B stays current.
    EXPECT_THROW(m->GoToPreviousState(), std::runtime_error) << "its class is no longer registered";
    EXPECT_TRUE(m->IsCurrentState<B>());

    m->RemoveState<C>(); // not registered: nothing
    // Clearing the registry leaves the current state running too, although no class can be looked
    // up afterwards.
    m->RemoveAllStates();
    EXPECT_TRUE(m->States().empty());
    EXPECT_TRUE(m->IsCurrentState<B>());
}

TEST_F(StateMachineTest, GoToPreviousStateWithoutOneIsTheCallersError) {
    auto* m = Started();
    // Having no previous state is a logic_error, distinct from the runtime_error thrown when a
    // previous state exists but its class is no longer registered.
    EXPECT_THROW(m->GoToPreviousState(), std::logic_error);
    EXPECT_TRUE(m->IsCurrentState<A>());
}

TEST_F(StateMachineTest, GoToPreviousStateCanBeCalledByName) {
    auto* m = Started();
    m->ChangeState<B>();
    journal.clear();
    // Reports true when the named operation was found and run.
    EXPECT_TRUE(m->CallOperation("GoToPreviousState"));
    EXPECT_THAT(journal, ElementsAre("B:Exit", "A:Enter"));
}

TEST_F(StateMachineTest, ChangeBeforeStartHasNothingToLeave) {
    auto* m = MakeMachine<TwoStateMachine>();
    // The states are added by hand because AddStates runs at start, and no frame is run in this
    // test.
    m->AddState<A>();
    m->AddState<B>();
    m->ChangeState<B>();
    // The name is empty because the state has not been initialised. There is no Exit entry, as no
    // state was current, and for the same reason previous stays null.
    EXPECT_THAT(journal, ElementsAre(":Enter"));
    EXPECT_TRUE(m->IsCurrentState<B>());
    EXPECT_EQ(m->PreviousState(), nullptr);
}

TEST_F(StateMachineTest, GetMachineChecksTheMachineClass) {
    // Lives on the stack and belongs to no machine. Asking for one gives null, whereas a machine
    // of the wrong class throws.
    A loose;
    EXPECT_EQ(loose.GetMachine<TwoStateMachine>(), nullptr) << "no machine yet";
    auto* m = Started();
    State* a = m->GetState<A>();
    // Asking for a base class of the actual machine succeeds, so the check accepts derived
    // machines.
    EXPECT_EQ(a->GetMachine<StateMachine>(), m);
    EXPECT_THROW(a->GetMachine<SubclassMachine>(), std::invalid_argument);
    // A state that outlives its machine sees none.
    B survivor;
    // Only the state learns of the machine here; it is not registered there. Its link must not
    // keep the machine alive and must read as null once the object is removed.
    survivor.SetMachine(MakeMachine<TwoStateMachine>());
    World::Get().RemoveNow(&survivor.Machine()->sceneObject());
    EXPECT_EQ(survivor.Machine(), nullptr);
}

} // namespace
