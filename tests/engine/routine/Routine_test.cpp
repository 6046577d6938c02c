// Timed routines and delayed calls under different time scales.
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Reflect.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;

namespace routine_test {

class Timer : public Component {
public:
    std::vector<std::string> steps;
    // Game time of the step at the same index, as Mark adds to both lists. The pairing ends once a
    // test clears steps alone.
    std::vector<double> times;
    int calls = 0;
    bool flag = false;

    void Mark(const std::string& s) {
        steps.push_back(s);
        times.push_back(Time::timeAsDouble());
    }
    Routine Waits(float seconds) {
        Mark("begin");
        co_await WaitForSeconds{seconds};
        Mark("after seconds");
    }
    Routine Frames() {
        Mark("f0");
        co_await NextFrame{};
        Mark("f1");
        co_await NextFrame{};
        Mark("f2");
    }
    Routine Inner() {
        Mark("inner begin");
        co_await WaitForSeconds{0.1f};
        Mark("inner end");
    }
    Routine Outer() {
        Mark("outer begin");
        co_await Inner();
        Mark("outer end");
    }
    Routine Condition() {
        // The condition reads flag through this on later frames, so the component has to live as
        // long as the wait does.
        co_await WaitUntil{[this] { return flag; }};
        Mark("condition");
    }
    Routine Physics() {
        co_await NextPhysicsStep{};
        // Notes where the routine was resumed, since being resumed at all would not prove that it
        // happened inside a physics step.
        Mark(Time::IsInPhysicsStep() ? "in step" : "outside step");
    }
    void Ping() { ++calls; }
};

} // namespace routine_test

// Invoke finds Ping by this name. Without the entry the delayed call would end in the log, as
// NoSuchOperation does below.
ENGINE_REFLECT(routine_test::Timer) {
    type.Operation("Ping", &routine_test::Timer::Ping);
}

namespace {
using routine_test::Timer;
using testing::ElementsAre;

class Routines : public testing_support::EngineTest {
protected:
    Timer* MakeTimer() { return SceneObject::Create("Timer")->AddComponent<Timer>(); }
};

TEST_F(Routines, RunAtOnceToFirstWaitThenResumeFrameByFrame) {
    Timer* t = MakeTimer();
    t->StartRoutine(t->Frames());
    // StartRoutine has already run the body up to its first wait, with no frame in between.
    EXPECT_THAT(t->steps, ElementsAre("f0"));
    RunFrames(1);
    EXPECT_THAT(t->steps, ElementsAre("f0", "f1"));
    RunFrames(1);
    EXPECT_THAT(t->steps, ElementsAre("f0", "f1", "f2"));
}

struct ScaleCase {
    float scale;
    double realSeconds; // real time to run
    bool resumed;
};

class RoutineTimeScale : public Routines, public testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineTimeScale, ScaledWaitsFollowTheTimeScale) {
    const ScaleCase c = GetParam();
    Time::SetTimeScale(c.scale);
    Timer* t = MakeTimer();
    t->StartRoutine(t->Waits(1.0f));
    // Counts real time at 1/60 second a frame, whatever the time scale is.
    for (double real = 0; real < c.realSeconds; real += 1.0 / 60.0)
        RunFrames(1);
    EXPECT_EQ(t->steps.size() == 2, c.resumed) << "scale " << c.scale;
    if (c.resumed) {
        // A wait ends on the first frame at or past its time, so it may run over by one frame of
        // game time: about 0.017 s at scale 1, 0.003 s at 0.18.
        EXPECT_NEAR(t->times[1] - t->times[0], 1.0, 1.0 / 60.0 * c.scale + 1e-6);
    }
}

// At scale 0.18 one game second takes about 5.56 real seconds: 5.0 gives only 0.9 and 5.7 gives
// 1.026. At scale 0 the wait never ends.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         testing::Values(ScaleCase{1.0f, 0.95, false}, ScaleCase{1.0f, 1.05, true},
                                         ScaleCase{0.18f, 5.0, false}, ScaleCase{0.18f, 5.7, true},
                                         ScaleCase{0.0f, 30.0, false}));

TEST_F(Routines, NestedRoutineResumesItsParent) {
    Timer* t = MakeTimer();
    t->StartRoutine(t->Outer());
    EXPECT_THAT(t->steps, ElementsAre("outer begin", "inner begin"));
    RunSeconds(0.2);
    EXPECT_THAT(t->steps, ElementsAre("outer begin", "inner begin", "inner end", "outer end"));
}

TEST_F(Routines, ConditionAndPhysicsStepWaits) {
    Timer* t = MakeTimer();
    t->StartRoutine(t->Condition());
    t->StartRoutine(t->Physics());
    RunFrames(1, 0.001); // too short for a physics step
    EXPECT_TRUE(t->steps.empty());
    t->flag = true;
    RunFrames(1, 0.03);
    // Physics was started second yet resumes first, because the frame's physics step comes before
    // its conditions are looked at.
    EXPECT_THAT(t->steps, ElementsAre("in step", "condition"));
}

TEST_F(Routines, StopOneStopAllAndEndWithDeactivationNotDisable) {
    Timer* t = MakeTimer();
    RoutineHandle h = t->StartRoutine(t->Waits(0.5f));
    t->StopRoutine(h);
    RunSeconds(1.0);
    // The first step ran inside StartRoutine, so stopping the routine takes away only what follows
    // the wait.
    EXPECT_THAT(t->steps, ElementsAre("begin"));

    t->steps.clear();
    t->StartRoutine(t->Waits(0.5f));
    t->SetEnabled(false);
    RunSeconds(0.6);
    EXPECT_EQ(t->steps.size(), 2u) << "a disabled component's routine goes on";

    t->SetEnabled(true);
    t->steps.clear();
    t->StartRoutine(t->Waits(0.5f));
    // Off and on again within one frame is enough to end the routine, and activation does not
    // bring it back.
    t->sceneObject().SetActive(false);
    t->sceneObject().SetActive(true);
    RunSeconds(0.6);
    EXPECT_THAT(t->steps, ElementsAre("begin")) << "deactivation ends it";

    t->steps.clear();
    t->StartRoutine(t->Waits(0.5f));
    t->StartRoutine(t->Waits(0.5f));
    t->StopAllRoutines();
    RunSeconds(0.6);
    EXPECT_THAT(t->steps, ElementsAre("begin", "begin"));
}

TEST_F(Routines, DelayedCallByNameUnderTimeScale) {
    Timer* t = MakeTimer();
    t->Invoke("Ping", 1.0f);
    EXPECT_TRUE(t->IsInvoking("Ping"));
    // The scale changes after the call was queued. The delay is in game time: 0.9 s leaves it 0.1
    // s short, and the next 0.2 s carries it past 1.0.
    Time::SetTimeScale(0.5f);
    RunSeconds(0.9); // game seconds
    EXPECT_EQ(t->calls, 0);
    RunSeconds(0.2);
    EXPECT_EQ(t->calls, 1);
    EXPECT_FALSE(t->IsInvoking("Ping"));
    t->Invoke("Ping", 0.5f);
    // Cancelled before it is due, so the count is still 1 after a full second.
    t->CancelInvoke("Ping");
    RunSeconds(1.0);
    EXPECT_EQ(t->calls, 1);
    t->Invoke("NoSuchOperation", 0.0f);
    RunFrames(1);
    EXPECT_TRUE(rec.Logged("has no operation NoSuchOperation"));
}

TEST_F(Routines, DelayedCallDiesWithItsComponent) {
    Timer* t = MakeTimer();
    t->Invoke("Ping", 0.5f);
    // The object goes at the end of the first frame, well before the call is due at 0.5 s. From
    // then on t dangles and must not be read, so getting to the end is the whole check.
    Destroy(&t->sceneObject());
    RunSeconds(1.0); // must not touch the removed component
    SUCCEED();
}

TEST_F(Routines, ExceptionInRoutineIsLogged) {
    struct Bad : Component {
        Routine Fail() {
            co_await NextFrame{};
            // Thrown after the wait, so it comes out while a frame resumes the routine and not
            // from StartRoutine, where the test could have caught it.
            throw std::runtime_error("broken step");
        }
    };
    auto* b = SceneObject::Create("B")->AddComponent<Bad>();
    b->StartRoutine(b->Fail());
    RunFrames(2);
    EXPECT_TRUE(rec.Logged("broken step"));
}

} // namespace
