// Cost of one physics step (sync, Bullet step, write-back, trigger and collision callbacks) in a
// level-sized world and in a crowded one, and of a ray cast in the level (its sync included).
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

SceneObject* Place(const char* name, Vector3 p) {
    auto* o = SceneObject::Create(name);
    o->transform().SetPosition(p);
    return o;
}

/// A level: ground, 100 static obstacles, 30 static trigger volumes, 10 running characters (kinematic
/// capsule plus a trigger sensor each, so 40 trigger volumes in all), 19 loose bricks and a ball.
struct Level {
    std::vector<SceneObject*> runners;
    Rigidbody* ball = nullptr;

    Level() {
        Log::SetEcho(false);
        Engine::Reset();
        SceneManager::CreateScene("Bench");
        Place("Ground", {0, -0.5f, 75})->AddComponent<BoxCollider>()->size = {14, 1, 160};
        for (int i = 0; i < 99; ++i) {
            auto* o = Place("Obstacle", {-5.0f + (i % 5) * 2.5f, 0.5f, 3.0f + i * 1.4f});
            if (i % 3 == 0)
                o->AddComponent<CapsuleCollider>()->height = 1.0f;
            else
                o->AddComponent<BoxCollider>()->size = {0.8f, 1, 0.8f};
        }
        for (int i = 0; i < 30; ++i) {
            auto* t = Place("Zone", {0, 1, 5.0f * i})->AddComponent<BoxCollider>();
            t->size = {12, 2, 1};
            t->isTrigger = true;
        }
        for (int i = 0; i < 10; ++i) {
            auto* r = Place("Runner", {-4.5f + i, 0, 2.0f * i});
            r->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
            r->AddComponent<Rigidbody>()->isKinematic = true;
            auto* sensor = Place("Scanner", {-4.5f + i, 1, 2.0f * i + 1});
            auto* s = sensor->AddComponent<SphereCollider>();
            s->radius = 1.5f;
            s->isTrigger = true;
            sensor->transform().SetParent(&r->transform());
            runners.push_back(r);
        }
        for (int i = 0; i < 19; ++i) {
            auto* b = Place("Brick", {-3.0f + (i % 6) * 1.1f, 0.26f + (i / 6) * 0.52f, 60});
            b->AddComponent<BoxCollider>()->size = {1, 0.5f, 0.5f};
            b->AddComponent<Rigidbody>()->mass = 2;
        }
        auto* b = Place("Ball", {0, 0.3f, 0});
        b->AddComponent<SphereCollider>()->radius = 0.25f;
        ball = b->AddComponent<Rigidbody>();
        ball->mass = 0.45f;
        for (int i = 0; i < 150; ++i) // bricks settle and fall asleep
            Advance();
    }
    void Advance() {
        for (auto* r : runners) {
            Vector3 p = r->transform().position();
            r->transform().SetPosition({p.x, 0, p.z > 150 ? 0 : p.z + 0.1f});
        }
        if (ball->velocity().SqrMagnitude() < 1.0f) {
            ball->transform().SetPosition({0, 0.3f, 0});
            ball->SetVelocity({0.5f, 6, 14});
        }
        PhysicsWorld::Get().Step(0.02f);
    }
};

void BM_LevelStep(benchmark::State& state) {
    Level level;
    for (auto _ : state)
        level.Advance();
    state.counters["overlaps"] = static_cast<double>(PhysicsWorld::Get().contacts().overlapCount());
    Engine::Reset();
}
BENCHMARK(BM_LevelStep)->Unit(benchmark::kMicrosecond);

/// A ray down the whole pitch, through every trigger zone and a row of obstacles.
void BM_LevelRaycast(benchmark::State& state) {
    Level level;
    RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::Raycast({0, 1, -1}, {0, 0, 1}, hit, 100));
    Engine::Reset();
}
BENCHMARK(BM_LevelRaycast)->Unit(benchmark::kMicrosecond);

/// The aim arc's kind of ray: two units long, cast many times per step.
void BM_LevelShortRaycast(benchmark::State& state) {
    Level level;
    RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::Raycast({0.5f, 1.5f, 20}, {0, -0.3f, 1}, hit, 2));
    Engine::Reset();
}
BENCHMARK(BM_LevelShortRaycast)->Unit(benchmark::kMicrosecond);

void BM_LevelSync(benchmark::State& state) {
    Level level;
    for (auto _ : state)
        Physics::SyncTransforms();
    Engine::Reset();
}
BENCHMARK(BM_LevelSync)->Unit(benchmark::kMicrosecond);

/// 500 dynamic bodies dropped in a heap onto the ground: the first five seconds, collisions and all.
void BM_FiveHundredBodies(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    SceneManager::CreateScene("Bench");
    Place("Ground", {0, -0.5f, 0})->AddComponent<BoxCollider>()->size = {40, 1, 40};
    for (int i = 0; i < 500; ++i) {
        auto* o = Place("Body", {-4.5f + (i % 10), 0.6f + (i / 100) * 1.2f, -4.5f + (i / 10 % 10)});
        if (i % 2)
            o->AddComponent<SphereCollider>()->radius = 0.45f;
        else
            o->AddComponent<BoxCollider>()->size = {0.9f, 0.9f, 0.9f};
        o->AddComponent<Rigidbody>();
    }
    for (auto _ : state)
        PhysicsWorld::Get().Step(0.02f);
    Engine::Reset();
}
BENCHMARK(BM_FiveHundredBodies)->Unit(benchmark::kMicrosecond)->Iterations(250);

} // namespace
