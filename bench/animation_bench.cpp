// Cost of the animation stage with 20 footballers on the pitch (the most a level shows), each with
// the full rig and controller: transitions, clip sampling, events, pose writes, root motion and IK
// passes. Target: under 50 microseconds for all 20.
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace bench_animation {
/// Answers the footballer's clip events, as the game's receiver does.
class Receiver : public Component {
public:
    int steps = 0, shots = 0;
    void OnPlayerStep() { ++steps; }
    void OnPlayerShoot() { ++shots; }
    void Ignore() {}
};
} // namespace bench_animation

ENGINE_REFLECT(bench_animation::Receiver) {
    using R = bench_animation::Receiver;
    type.Operation("OnPlayerStep", &R::OnPlayerStep);
    type.Operation("OnPlayerShoot", &R::OnPlayerShoot);
    type.Operation("OnPlayerHasStartedToShoot", &R::Ignore);
    type.Operation("ChestBumpFinish", &R::Ignore);
}

namespace {

std::vector<Animator*> Spawn(int count) {
    Log::SetEcho(false);
    Engine::Reset();
    auto t = Assets::Load<Template>("templates/Footballer Model.template.json");
    std::vector<Animator*> out;
    for (int i = 0; i < count; ++i) {
        SceneObject* o =
            Instantiate(*t, Vector3(static_cast<float>(i % 5) * 2, 0, static_cast<float>(i / 5) * 3),
                        Quaternion::identity());
        o->AddComponent<bench_animation::Receiver>();
        out.push_back(o->GetComponent<Animator>());
    }
    // A level's mix: most run, some wait for a pass, a few stand.
    for (int i = 0; i < count; ++i) {
        if (i % 4 != 3) out[static_cast<size_t>(i)]->SetBool("Is Running", i % 4 != 2);
        if (i % 4 == 2) out[static_cast<size_t>(i)]->SetBool("Is Waiting", true);
    }
    for (int f = 0; f < 30; ++f)
        AnimationSystem::Get().Tick(1.0f / 60);
    return out;
}

void BM_AnimateTwentyFootballers(benchmark::State& state) {
    auto animators = Spawn(20);
    for (auto _ : state)
        AnimationSystem::Get().Tick(1.0f / 60);
    state.counters["animators"] = static_cast<double>(AnimationSystem::Get().count());
    Engine::Reset();
}
BENCHMARK(BM_AnimateTwentyFootballers)->Unit(benchmark::kMicrosecond);

// The coins of a level (about two dozen), each turning on its own small animator: the cost here is
// the animator's own, per object, more than the sampling.
void BM_AnimateTwentyFourCoins(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    auto t = Assets::Load<Template>("templates/Coin.template.json");
    for (int i = 0; i < 24; ++i)
        Instantiate(*t, Vector3(0, 0, static_cast<float>(i) * 2), Quaternion::identity());
    for (int f = 0; f < 30; ++f)
        AnimationSystem::Get().Tick(1.0f / 60);
    for (auto _ : state)
        AnimationSystem::Get().Tick(1.0f / 60);
    state.counters["animators"] = static_cast<double>(AnimationSystem::Get().count());
    Engine::Reset();
}
BENCHMARK(BM_AnimateTwentyFourCoins)->Unit(benchmark::kMicrosecond);

// The same with a kick or a chest bump starting somewhere every few frames (cross-fades, events).
void BM_AnimateTwentyFootballersWithChanges(benchmark::State& state) {
    auto animators = Spawn(20);
    size_t frame = 0;
    for (auto _ : state) {
        if (++frame % 6 == 0) {
            Animator* a = animators[(frame / 6) % animators.size()];
            a->SetTrigger((frame / 6) % 2 ? "Shoot" : "Chest Bump");
        }
        AnimationSystem::Get().Tick(1.0f / 60);
    }
    Engine::Reset();
}
BENCHMARK(BM_AnimateTwentyFootballersWithChanges)->Unit(benchmark::kMicrosecond);

// A whole engine frame with the 20 footballers and nothing else, for scale.
void BM_FrameWithTwentyFootballers(benchmark::State& state) {
    auto animators = Spawn(20);
    for (auto _ : state)
        Engine::Frame(1.0 / 60);
    Engine::Reset();
}
BENCHMARK(BM_FrameWithTwentyFootballers)->Unit(benchmark::kMicrosecond);

} // namespace
