/*
 * Owns one engine's state and points the static facades at it. Build makes fresh state,
 * MakeCurrent publishes it through the slots, and Teardown empties the modules through those same
 * facades, which is why the destructor and Reset make this context current first. Frame then
 * drives the modules in a fixed order, and a module call wrapped in Step can throw without ending
 * the frame.
 */
#include "engine/app/Context.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/director/CameraDirector.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/services/AdClient.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/GameServices.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/ui/UISystem.h"

#include <exception>

namespace engine {

namespace {
Context* g_current = nullptr;

// A static inside the function is built on first use, so the hook can be set or read whatever
// order other static objects are initialised in.
std::function<void()>& GameReset() {
    static std::function<void()> reset;
    return reset;
}

// A module's frame step: an exception is logged and the frame goes on.
template <class F> void Step(const char* module, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        (void)module;
        Log::Errorf("Engine stage failed: {}", e.what());
    } catch (...) {
        Log::Errorf("Engine stage failed: unknown exception ({})", module);
    }
}

void MakeDefault() {
    // Never destroyed: a program that made no context of its own keeps this one to its exit.
    static Context* fallback = new Context();
    (void)fallback;
}

// The comma expression does the assignment as a side effect of initialising the constant; the bool
// itself carries nothing.
[[maybe_unused]] const bool g_defaultInstalled = (ContextSlots::makeDefault = &MakeDefault, true);
} // namespace

// `_previous` must be read before MakeCurrent overwrites g_current. The game's reset comes last,
// when the facades already reach the new state.
Context::Context() : _previous(g_current) {
    Build();
    MakeCurrent();
    if (GameReset()) GameReset()();
}

Context::~Context() {
    // Destroying the current context goes back to the one before it; destroying another leaves the
    // current one in place. `_previous` is a plain pointer and must still be alive here, so nested
    // contexts have to end in reverse order of creation.
    Context* restore = g_current == this ? _previous : g_current;
    MakeCurrent();
    Teardown();
    if (restore) {
        restore->MakeCurrent();
    } else {
        // No context remains, so the slots are emptied; otherwise they would point at members that
        // are about to be destroyed.
        g_current = nullptr;
        ContextSlot<World>::Set(nullptr);
        ContextSlot<PhysicsWorld>::Set(nullptr);
        ContextSlot<AnimationSystem>::Set(nullptr);
        ContextSlot<UISystem>::Set(nullptr);
        ContextSlot<TimeState>::Set(nullptr);
        ContextSlot<InputState>::Set(nullptr);
        ContextSlot<RunState>::Set(nullptr);
        for (auto& m : _modules)
            m.use(nullptr);
        _renderer.use(nullptr);
        _textures.use(nullptr);
    }
}

Context& Context::Current() {
    if (!g_current) MakeDefault();
    return *g_current;
}

bool Context::IsCurrent() const {
    return g_current == this;
}

void Context::MakeCurrent() {
    g_current = this;
    // The slots hold plain pointers to state owned here. Build replaces the world, physics,
    // animation and interface objects, so this has to run again after every Build.
    ContextSlot<World>::Set(_world.get());
    ContextSlot<PhysicsWorld>::Set(_physics.get());
    ContextSlot<AnimationSystem>::Set(_animation.get());
    ContextSlot<UISystem>::Set(_ui.get());
    ContextSlot<TimeState>::Set(&_time);
    ContextSlot<InputState>::Set(&_input);
    ContextSlot<RunState>::Set(&_run);
    for (auto& m : _modules)
        m.use(m.state.get());
    _renderer.use(_renderer.state.get());
    _textures.use(_textures.state.get());
}

void Context::SetGameReset(std::function<void()> reset) {
    GameReset() = std::move(reset);
}

void Context::Build() {
    _world = std::make_unique<World>();
    _physics = std::make_unique<PhysicsWorld>();
    _animation = std::make_unique<AnimationSystem>();
    _ui = std::make_unique<UISystem>();
    _modules = {SceneManager::NewState(),   InputSystem::NewState(), Audio::NewState(),
                ScreenCapture::NewState(),  AdClient::NewState(),    GameServices::NewState(),
                AnalyticsClient::NewState()};
    // Made on the first Build; a Reset finds both already set and keeps them.
    if (!_renderer.state) _renderer = Renderer::NewState();
    if (!_textures.state) _textures = TextureCache::NewState();
    _time = {};
    _input = {};
    _run = {};
    _accumulator = 0;
}

// The order follows what each module needs of the others: the scenes (and with them every
// object and its hooks) go first, the queue of main-thread callbacks last.
void Context::Teardown() {
    SceneManager::Reset();
    AdClient::Reset();
    GameServices::Reset();
    AnalyticsClient::Reset();
    Audio::Shutdown();
    _physics->Reset();
    ScreenCapture::Reset();
    // These lists are static members of Camera, not state held by the context, so callbacks would
    // carry over into the next run if they were not cleared here.
    Camera::onPreRender.Clear();
    Camera::onPostRender.Clear();
    InputSystem::Teardown();
    _ui->Reset();
    MainThreadQueue::Reset();
    Time::Reset();
    Input::Reset();
}

void Context::Reset() {
    const bool wasCurrent = IsCurrent();
    // A context that is not current borrows the facades for its reset and hands them back at the
    // end.
    Context* restore = wasCurrent ? nullptr : g_current;
    MakeCurrent();
    Teardown();
    // Build puts `_run` back to its defaults, so the drawing flag is carried across by hand.
    const bool rendering = _run.rendering;
    Build();
    _run.rendering = rendering;
    // The slots still point at the objects Build has just replaced, so they are set again before
    // the game's reset uses them.
    MakeCurrent();
    if (GameReset()) GameReset()();
    if (restore) restore->MakeCurrent();
}

// The frame, in order: input is in; then the frame's start (devices, sound clock, queued service
// callbacks, the interface's pointer), scene operations, starts, fixed physics steps, the
// per-frame hooks, routines and delayed calls, animation, the after-update hooks, the camera
// director, drawing, the end of the frame.
void Context::Frame(double realDelta) {
    using Stage = FrameProfile::Stage;
    // This reference is used for the whole frame. A Reset from inside the frame would destroy the
    // world behind it, so Reset belongs between frames.
    World& world = *_world;
    Time::BeginFrame(realDelta);
    {
        FrameProfile::Scope s(Stage::Input);
        Step("input", [] { InputSystem::FrameStart(); });
    }
    {
        FrameProfile::Scope s(Stage::Audio);
        Step("audio", [] { Audio::FrameStart(); });
    }
    Step("screen capture", [] { ScreenCapture::FrameStart(); });
    Step("main-thread queue", [] {
        if (MainThreadQueue::IsAttached()) MainThreadQueue::Drain();
    });
    {
        FrameProfile::Scope s(Stage::Interface);
        Step("interface", [this] { _ui->FrameStart(); });
    }
    {
        FrameProfile::Scope s(Stage::Scenes);
        SceneManager::ProcessOperations();
        world.FlushStarts();
    }

    // Unused time carries over to later frames: with a step of 0.02, a frame of 0.05 runs two
    // steps and leaves 0.01. A frame shorter than the step may run none.
    _accumulator += Time::deltaTime();
    const float step = Time::fixedDeltaTime();
    // A tiny slack keeps float noise from skipping a step that is due.
    while (_accumulator + 1e-9 >= step && step > 0.0f && Time::timeScale() > 0.0f) {
        // The time scale is read again each round, so a hook that sets it to 0 stops the steps
        // still due. A step of 0 is refused by the loop because it would never use the accumulator
        // up.
        _accumulator -= step;
        Time::SetInPhysicsStep(true);
        {
            FrameProfile::Scope s(Stage::Updates);
            world.RunPhysicsStepHooks();
        }
        {
            FrameProfile::Scope s(Stage::Routines);
            world.routines().ResumePhysicsWaiters();
        }
        {
            FrameProfile::Scope s(Stage::Physics);
            Step("physics", [this] { _physics->Step(Time::fixedDeltaTime()); });
        }
        Time::SetInPhysicsStep(false);
    }

    {
        FrameProfile::Scope s(Stage::Scenes);
        // Flushed again so that starts left pending by the physics steps run before the update
        // hooks.
        world.FlushStarts();
    }
    {
        FrameProfile::Scope s(Stage::Updates);
        world.RunUpdate();
    }
    {
        FrameProfile::Scope s(Stage::Routines);
        world.routines().ResumeFrameWaiters();
        world.routines().RunDueInvokes();
    }
    {
        FrameProfile::Scope s(Stage::Animation);
        Step("animation", [this] { _animation->Tick(Time::deltaTime()); });
    }
    {
        FrameProfile::Scope s(Stage::Updates);
        // Comes after animation, so these hooks see this frame's pose, and before the camera
        // director, which then sees what they moved.
        world.RunAfterUpdate();
    }
    {
        FrameProfile::Scope s(Stage::Camera);
        Step("camera director", [] { CameraDirector::RunAll(); });
    }
    {
        FrameProfile::Scope s(Stage::Interface);
        Step("interface", [this] { _ui->LateUpdate(); });
    }
    {
        FrameProfile::Scope s(Stage::Camera);
        Step("cameras", [] { Renderer::NotifyCamerasHeadless(); });
    }
    if (_run.rendering) {
        // The interface's list first: a screen it covers whole hides the scene, which is not drawn.
        bool hidden = false;
        // `hidden` stays false if PrepareRender throws, so the scene is still drawn.
        Step("interface", [this, &hidden] { hidden = _ui->PrepareRender(); });
        Step("renderer", [hidden] { Renderer::DrawFrame(hidden); });
        Step("interface", [this] { _ui->Render(); });
    }
    {
        FrameProfile::Scope s(Stage::EndOfFrame);
        world.EndOfFrame();
        SceneManager::ProcessEndOfFrame();
        // The second pass deals with what the scene manager's step left for the world, instead of
        // leaving it for the next frame.
        world.EndOfFrame();
    }
    Step("screen capture", [] { ScreenCapture::FrameEnd(); });
    Time::EndFrame();
    if (FrameProfile* p = FrameProfile::active) {
        // Warm-up frames have their timings wiped and are not counted. With skipFrames at 2, the
        // third frame is the first to be measured, and it starts from zero.
        if (p->skipFrames > 0) {
            --p->skipFrames;
            p->seconds = {};
        } else {
            ++p->frames;
        }
    }
}

} // namespace engine
