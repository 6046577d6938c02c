#pragma once

#include "engine/core/RunState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class World;
class PhysicsWorld;
class AnimationSystem;
class UISystem;

/// One running engine: the world and the state of every module (scenes, time, input, physics,
/// animation, interface, run mode), and the frame that drives them. Several may exist; one is
/// current at a time, and the static facades (`Time::deltaTime()`, `Physics::Raycast`,
/// `SceneManager::LoadScene`...) reach the current one. A new context becomes current; when it
/// goes, the one current before it is current again.
class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    /// The current context (the program's default one when none was made).
    static Context& Current();
    /// Points every module at this context's state.
    void MakeCurrent();
    bool IsCurrent() const;

    /// Runs one frame of `realDelta` real seconds (the frame's input is already applied).
    void Frame(double realDelta);
    /// Empties the world and every module and starts again from a fresh state.
    void Reset();

    World& world() { return *_world; }
    PhysicsWorld& physics() { return *_physics; }
    AnimationSystem& animation() { return *_animation; }
    UISystem& ui() { return *_ui; }
    TimeState& time() { return _time; }
    InputState& input() { return _input; }
    RunState& run() { return _run; }

    /// The game's own static state (save store, score, league, singletons) is put back to its
    /// start by this call, run each time a context is made or reset. The engine knows no game.
    static void SetGameReset(std::function<void()> reset);

private:
    void Build();
    void Teardown();

    std::unique_ptr<World> _world;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<AnimationSystem> _animation;
    std::unique_ptr<UISystem> _ui;
    std::vector<ModuleState> _modules; // the modules whose state is private to their source
    // The GL device's objects outlive a reset: the window and its GL context stay.
    ModuleState _renderer, _textures;
    TimeState _time;
    InputState _input;
    RunState _run;
    double _accumulator = 0;
    Context* _previous = nullptr;
};

} // namespace engine
