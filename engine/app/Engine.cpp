#include "engine/app/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace engine {

namespace {
struct StageEntry {
    int id;
    int order;
    std::function<void()> fn;
};
std::vector<StageEntry>& Stages(FrameStage s) {
    static std::vector<StageEntry> all[static_cast<int>(FrameStage::Count)];
    return all[static_cast<int>(s)];
}
int g_nextStage = 1;
} // namespace

int Engine::AddStage(FrameStage stage, int order, std::function<void()> fn) {
    auto& l = Stages(stage);
    int id = g_nextStage++;
    l.push_back({id, order, std::move(fn)});
    std::stable_sort(l.begin(), l.end(),
                     [](const StageEntry& a, const StageEntry& b) { return a.order < b.order; });
    return id;
}

void Engine::RemoveStage(int id) {
    for (int s = 0; s < static_cast<int>(FrameStage::Count); ++s) {
        auto& l = Stages(static_cast<FrameStage>(s));
        l.erase(std::remove_if(l.begin(), l.end(), [&](const StageEntry& e) { return e.id == id; }), l.end());
    }
}

void Engine::RunStage(FrameStage stage) {
    auto& l = Stages(stage);
    for (size_t i = 0; i < l.size(); ++i) {
        try {
            l[i].fn();
        } catch (const std::exception& e) {
            Log::Errorf("Engine stage failed: {}", e.what());
        }
    }
}

void Engine::Frame(double realDelta) {
    World& world = World::Get();
    Time::BeginFrame(realDelta);
    RunStage(FrameStage::FrameStart);
    SceneManager::ProcessOperations();
    world.FlushStarts();

    _accumulator += Time::deltaTime();
    const float step = Time::fixedDeltaTime();
    // A tiny slack keeps float noise from skipping a step that is due.
    while (_accumulator + 1e-9 >= step && step > 0.0f && Time::timeScale() > 0.0f) {
        _accumulator -= step;
        Time::SetInPhysicsStep(true);
        world.RunPhysicsStepHooks();
        world.routines().ResumePhysicsWaiters();
        RunStage(FrameStage::PhysicsStep);
        Time::SetInPhysicsStep(false);
    }

    world.FlushStarts();
    world.RunUpdate();
    world.routines().ResumeFrameWaiters();
    world.routines().RunDueInvokes();
    RunStage(FrameStage::Animation);
    world.RunAfterUpdate();
    RunStage(FrameStage::LateUpdate);
    if (_rendering) RunStage(FrameStage::Render);
    world.EndOfFrame();
    SceneManager::ProcessEndOfFrame();
    world.EndOfFrame();
    RunStage(FrameStage::FrameEnd);
    Time::EndFrame();
}

void Engine::Reset() {
    SceneManager::Reset();
    RunStage(FrameStage::Reset);
    Time::Reset();
    Input::Reset();
    _accumulator = 0;
}

} // namespace engine
