// Particle systems simulate in every run, windowed or not: emission by bursts and rate, cycles,
// lifetimes, forces, spaces, and the quads they hand the renderer.
#include "engine/render/ParticleSystem.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Make supplies a silent system with a fixed seed, and tests change the settings they are about.
// Time passes just through RunFrames and RunSeconds, so counts can be worked out from rates and
// lifetimes.
class Particles : public testing_support::EngineTest {
protected:
    /// A still system: tuned while its object is inactive, so nothing plays on enable.
    ParticleSystem* Make(bool play = false) {
        SceneObject* o = SceneObject::Create("Effect");
        o->SetActive(false);
        auto* p = o->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        p->rateOverTime = 0;
        p->startLifetime = 1;
        p->randomSeed = 3;
        o->SetActive(true);
        if (play) p->Play();
        return p;
    }
};

TEST_F(Particles, PlayOnAwakeStartsWhenEnabledAndBurstsFireOncePerCycle) {
    SceneObject* o = SceneObject::Create("Effect");
    // Activating the object is what starts the system, so the settings must be in place before
    // that.
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->rateOverTime = 0;
    p->duration = 1;
    p->startLifetime = 0.5f;
    // The second burst emits 5 particles at 0.5 s and 5 more 0.1 s later, at 0.6 s. The first
    // emits 12 at the start of a cycle.
    p->bursts = {{0.0f, 12, 1, 0}, {0.5f, 5, 2, 0.1f}};
    EXPECT_FALSE(p->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(p->IsPlaying());
    RunFrames(1);
    EXPECT_EQ(p->particleCount(), 12);
    // Now a little past 0.55 s: the 12 died at 0.5 s, and the second burst's repeat at 0.6 s is
    // still to come.
    RunSeconds(0.55);
    EXPECT_EQ(p->particleCount(), 5) << "the first burst has died, the second fired once of its two";
    RunSeconds(0.1);
    EXPECT_EQ(p->particleCount(), 10);
    // Now a little past 1.05 s: the new cycle has added 12, the five born at 0.5 s are gone, and
    // the five born at 0.6 s live until 1.1 s.
    RunSeconds(0.4);
    EXPECT_EQ(p->particleCount(), 12 + 5) << "looping: the next cycle fires again as the first five die";
}

TEST_F(Particles, RateOverTimeEmitsEvenlyAcrossFrames) {
    ParticleSystem* p = Make();
    p->rateOverTime = 30;
    // Longer than the two seconds simulated, so nothing dies and the count is the total emitted:
    // 30 per second, give or take one at a frame's edge.
    p->startLifetime = 10;
    p->Play();
    RunSeconds(1.0);
    EXPECT_NEAR(p->particleCount(), 30, 1);
    RunSeconds(1.0);
    EXPECT_NEAR(p->particleCount(), 60, 1);
}

TEST_F(Particles, ANonLoopingSystemEndsWhenItsLastParticleDies) {
    ParticleSystem* p = Make();
    p->looping = false;
    p->duration = 0.5f;
    p->rateOverTime = 20;
    p->startLifetime = 0.3f;
    p->Play();
    // Emission ends at 0.5 s, so it is checked at 0.45 s and 0.55 s. The last particles are born
    // just before 0.5 s and live 0.3 s, so by 0.9 s the system must be empty and no longer
    // playing.
    RunSeconds(0.45);
    EXPECT_TRUE(p->IsEmitting());
    RunSeconds(0.1);
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_TRUE(p->IsPlaying()) << "its particles are still alive";
    RunSeconds(0.35);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(Particles, StopLetsParticlesLiveOutAndClearRemovesThem) {
    ParticleSystem* p = Make(true);
    p->rateOverTime = 50;
    // 50 a second for 0.2 s is about 10 particles, and with a lifetime of 1 s none dies before the
    // Stop check.
    RunSeconds(0.2);
    int alive = p->particleCount();
    ASSERT_GT(alive, 5);
    p->Stop();
    RunFrames(1);
    EXPECT_EQ(p->particleCount(), alive) << "no new ones, none dead yet";
    EXPECT_TRUE(p->IsPlaying());
    // After Stop the living particles are what keeps the system playing, so removing them ends it
    // at once.
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
    p->Play();
    RunSeconds(0.2);
    EXPECT_GT(p->particleCount(), 5);
}

TEST_F(Particles, EmitWorksWithoutPlayingAndRespectsTheCap) {
    ParticleSystem* p = Make();
    p->maxParticles = 25;
    p->Emit(10);
    EXPECT_EQ(p->particleCount(), 10);
    EXPECT_FALSE(p->IsPlaying());
    // There is room for 15 more, so the other 85 are dropped.
    p->Emit(100);
    EXPECT_EQ(p->particleCount(), 25);
    RunSeconds(1.1);
    EXPECT_EQ(p->particleCount(), 0) << "emitted particles live their lifetime even when not playing";
}

TEST_F(Particles, ParticlesLeaveInsideTheConeAndGravityBendsThemDown) {
    ParticleSystem* p = Make();
    p->direction = {0, 0, 1};
    p->coneAngle = 20;
    p->startSpeed = 4;
    p->startLifetime = 5;
    p->Emit(200);
    // A larger cosine means a smaller angle, so inside the cone is at or above cos(20), about
    // 0.94, less a little for rounding.
    float cosLimit = Mathf::Cos(20 * Mathf::Deg2Rad) - 1e-4f;
    for (const auto& q : p->particles()) {
        ASSERT_NEAR(q.velocity.Magnitude(), 4.0f, 1e-3f);
        ASSERT_GE(Vector3::Dot(q.velocity.Normalized(), Vector3::forward()), cosLimit);
    }
    // Turned on after the launch velocities are checked; it acts on particles already in flight.
    p->gravityModifier = 1;
    RunSeconds(0.5);
    float meanDrop = 0;
    for (const auto& q : p->particles())
        meanDrop += q.position.y;
    meanDrop /= static_cast<float>(p->particleCount());
    // Falling for 0.5 s covers half of 9.81 * 0.25, about 1.23 units. The cone's up and down
    // speeds roughly cancel over 200 particles, and the tolerance takes up the rest.
    EXPECT_NEAR(meanDrop, -0.5f * 9.81f * 0.25f, 0.3f);
}

TEST_F(Particles, WorldSpaceParticlesStayBehindAndLocalOnesTravelWithTheObject) {
    for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        ParticleSystem* p = Make();
        p->simulationSpace = space;
        p->startSpeed = 0;
        // Emitted with no speed at the origin before the object moves, so a change in position can
        // come from nothing but the chosen space.
        p->Emit(1);
        p->transform().SetPosition({5, 0, 0});
        RunFrames(1);
        Vector3 at = p->WorldPosition(p->particles()[0]);
        EXPECT_EQ(at, space == ParticleSimulationSpace::World ? Vector3(0, 0, 0) : Vector3(5, 0, 0));
        // p is not valid after this; the next pass makes its own system.
        World::Get().RemoveNow(&p->sceneObject());
    }
}

TEST_F(Particles, QuadsFaceTheCameraWithColourAndSizeOverLife) {
    ParticleSystem* p = Make();
    p->startSpeed = 0;
    p->startSize = 1;
    p->endSize = 0;
    p->startColor = {1, 0, 0, 1};
    p->endColor = {0, 0, 1, 0};
    p->startLifetime = 2;
    p->Emit(1);
    RunSeconds(0.5);
    std::vector<BillboardVertex> quads;
    p->BuildBillboards(Vector3::right(), Vector3::up(), quads);
    ASSERT_EQ(quads.size(), 4u);
    // The age is read back because time moves in whole frames. At an age of 0.5 s, t is 0.25, so
    // the quad is 0.75 wide and its colour is (0.75, 0, 0.25, 0.75).
    float age = p->particles()[0].age, t = age / 2.0f;
    EXPECT_NEAR(quads[2].position.x - quads[0].position.x, 1.0f - t, 1e-4f) << "width shrinks over life";
    EXPECT_NEAR(quads[2].position.y - quads[0].position.y, 1.0f - t, 1e-4f);
    EXPECT_EQ(quads[0].position.z, quads[2].position.z) << "flat towards a camera looking along z";
    EXPECT_NEAR(quads[0].color.r, 1.0f - t, 1e-4f);
    EXPECT_NEAR(quads[0].color.b, t, 1e-4f);
    EXPECT_NEAR(quads[0].color.a, 1.0f - t, 1e-4f);
}

TEST_F(Particles, AbsurdEmissionSettingsFillTheSystemAndNoMore) {
    ParticleSystem* p = Make();
    p->maxParticles = 50;
    p->rateOverTime = 1e9f;
    // A billion particles, a billion times over, and a negative count. Working through them one by
    // one would not end in reasonable time, so emission has to stop at the cap.
    p->bursts = {{0, 1000000000, 1000000000, 1e-9f}, {0, -5, 3, 0}};
    p->Play();
    RunFrames(2);
    EXPECT_EQ(p->particleCount(), 50);
}

TEST_F(Particles, TheSameSeedGivesTheSameEffect) {
    // Spread, cone and start radius are all in use, so the seed has plenty to decide. Each run
    // makes a new system with the same seed and removes it before the next.
    auto run = [this] {
        ParticleSystem* p = Make();
        p->variation = 0.5f;
        p->coneAngle = 60;
        p->radius = 1;
        p->Emit(20);
        std::vector<Vector3> out;
        for (const auto& q : p->particles())
            out.push_back(q.position + q.velocity);
        World::Get().RemoveNow(&p->sceneObject());
        return out;
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]);
}

} // namespace
