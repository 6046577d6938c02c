// One physics step of the explosive course as shipped ("Explosive Shoot": 250 bricks, barrels, the
// rig's hull, kerbs and ground): with the walls standing (kinematic bricks at rest), and with every
// brick knocked loose and awake, the heaviest moment of the mode. Compare with physics_bench's
// BM_LevelStep, a league level's world.
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/prototypes/explosive/WallBrick.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

std::vector<Rigidbody*> LoadCourse() {
    Log::SetEcho(false);
    Engine::Reset();
    Paths::SetAssetRoot(VANTORO_ASSET_DIR);
    SceneManager::ReloadBuildIndex();
    if (!SceneManager::LoadFirstScene("Explosive Shoot")) return {};
    for (int i = 0; i < 3; ++i)
        Engine::Frame(1.0 / 60.0);
    std::vector<Rigidbody*> bricks;
    for (auto* brick : FindObjectsOfType<ExplosiveShootBall::WallBrick>())
        bricks.push_back(brick->GetComponent<Rigidbody>());
    return bricks;
}

void BM_CourseStepWallsStanding(benchmark::State& state) {
    const auto bricks = LoadCourse();
    for (auto _ : state)
        PhysicsWorld::Get().Step(0.02f);
    state.counters["bricks"] = static_cast<double>(bricks.size());
    Engine::Reset();
}
BENCHMARK(BM_CourseStepWallsStanding)->Unit(benchmark::kMicrosecond);

void BM_CourseStepEveryBrickAwake(benchmark::State& state) {
    const auto bricks = LoadCourse();
    // Each wall blown from in front of its middle: every brick loose and flying.
    for (auto* brick : FindObjectsOfType<ExplosiveShootBall::WallBrick>()) {
        Vector3 p = brick->transform().position();
        brick->OnExplosion({0, 0, p.z - 1}, 700, 20);
    }
    int awake = 0;
    for (auto _ : state) {
        // Settled bricks would fall asleep and cost nothing: keep them all in the simulation.
        for (auto* b : bricks)
            b->WakeUp();
        PhysicsWorld::Get().Step(0.02f);
    }
    for (auto* b : bricks)
        awake += !b->IsSleeping() && !b->isKinematic;
    state.counters["bricks"] = static_cast<double>(bricks.size());
    state.counters["awake"] = awake;
    Engine::Reset();
}
BENCHMARK(BM_CourseStepEveryBrickAwake)->Unit(benchmark::kMicrosecond);

} // namespace
