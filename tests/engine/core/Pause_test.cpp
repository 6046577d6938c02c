// A paused game: game time, scaled and frame waits, delayed calls and physics stand still, real-time
// waits go on, and a resume carries on from where everything stopped.
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "support/EngineTest.h"

using namespace engine;

namespace pause_test {

// Counts what gets through a pause. The endless routines here each bump a counter after one kind
// of wait, and Ping does so when a delayed call lands. The first test runs them beside a falling
// ball, takes a snapshot after one second, and compares against it during the pause and after the
// resume. Time moves through RunFrames at 60 frames to the second, which is what the expected
// counts are worked out from.
class Clock : public Component {
public:
    int seconds = 0, frames = 0, realSeconds = 0, invokes = 0;
    Routine CountSeconds() {
        for (;;) {
            co_await WaitForSeconds{0.5f};
            ++seconds;
        }
    }
    Routine CountFrames() {
        for (;;) {
            co_await NextFrame{};
            ++frames;
        }
    }
    Routine CountRealSeconds() {
        for (;;) {
            co_await WaitForSecondsRealtime{0.25f};
            ++realSeconds;
        }
    }
    void Ping() { ++invokes; }
};

} // namespace pause_test

// Registers Ping under the name that the test passes to Invoke.
ENGINE_REFLECT(pause_test::Clock) {
    type.Operation("Ping", &pause_test::Clock::Ping);
}

namespace {

using pause_test::Clock;

class PauseTest : public testing_support::EngineTest {};

TEST_F(PauseTest, StopsTimeRoutinesAndPhysicsAndResumesWhereTheyWere) {
    auto* clock = SceneObject::Create("Clock")->AddComponent<Clock>();
    clock->StartRoutine(clock->CountSeconds());
    clock->StartRoutine(clock->CountFrames());
    clock->StartRoutine(clock->CountRealSeconds());
    clock->Invoke("Ping", 1.2f);
    auto* ball = SceneObject::Create("Ball");
    ball->transform().SetPosition({0, 50, 0});
    ball->AddComponent<SphereCollider>();
    auto* body = ball->AddComponent<Rigidbody>();

    RunFrames(60); // one second
    const double gameTime = Time::timeAsDouble();
    const int seconds = clock->seconds, frames = clock->frames, real = clock->realSeconds;
    const Vector3 position = ball->transform().position(), velocity = body->velocity();
    // Half-second waits end at 0.5 s and 1.0 s, so a new wait has just begun when the pause comes.
    ASSERT_EQ(seconds, 2);
    // Makes sure the ball is really falling, or an unchanged velocity during the pause would prove
    // nothing.
    ASSERT_LT(velocity.y, -5.0f);

    Time::SetPaused(true);
    // Two seconds, well past the 0.2 s left on the delayed call and the 0.5 s left on the scaled
    // wait, so either would fire if it still ran.
    RunFrames(120);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), gameTime);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(clock->seconds, seconds);
    EXPECT_EQ(clock->frames, frames) << "frame waits hold too";
    EXPECT_EQ(clock->invokes, 0) << "a delayed call waits for game time";
    EXPECT_EQ(ball->transform().position(), position);
    EXPECT_EQ(body->velocity(), velocity);
    // Two real seconds hold 2 / 0.25 = 8 waits; asking for 7 leaves room for one that ends just
    // past the edge.
    EXPECT_GE(clock->realSeconds, real + 7) << "real-time waits go on while paused";

    Time::SetPaused(false);
    RunFrames(12); // 0.2 s: the delayed call was due 0.2 s after the pause
    EXPECT_EQ(clock->invokes, 1);
    EXPECT_EQ(clock->frames, frames + 12);
    EXPECT_NEAR(Time::timeAsDouble(), gameTime + 0.2, 1e-6);
    EXPECT_LT(ball->transform().position().y, position.y) << "the ball falls on from where it stopped";
    EXPECT_LT(body->velocity().y, velocity.y);
    RunFrames(18);
    // 12 + 18 = 30 frames since the resume make the 0.5 s that the wait still needed; the two
    // paused seconds count for nothing.
    EXPECT_EQ(clock->seconds, seconds + 1) << "the half-second wait goes on with what was left of it";
}

TEST_F(PauseTest, KeepsTheTimeScaleAndIsTraced) {
    Time::SetTimeScale(0.25f);
    Time::SetPaused(true);
    Time::SetPaused(true);
    RunFrames(3);
    EXPECT_EQ(Time::timeScale(), 0.25f) << "slow motion survives a pause";
    Time::SetPaused(false);
    RunFrames(1);
    // The frame run after the resume gives a fresh delta: 1/60 s at a scale of 0.25 is about
    // 0.0042 s.
    EXPECT_NEAR(Time::deltaTime(), 0.25f / 60.0f, 1e-6f);
    const auto pauses = rec.TraceOf("pause");
    ASSERT_EQ(pauses.size(), 2u) << "a repeated pause is one change";
    EXPECT_EQ(pauses[0]["paused"], true);
    EXPECT_EQ(pauses[1]["paused"], false);
}

} // namespace
