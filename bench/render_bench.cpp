// Frame time of the Render Demo scene in a 720 x 1280 window: the whole frame (simulation, director,
// shadow pass, scene, swap), "CPU" being the main thread's share. Run it under xvfb-run to measure
// the software rasteriser:
//   xvfb-run -a -s "-screen 0 1280x1280x24" build/release/bench/render_bench
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

using namespace engine;

namespace {

constexpr int kWidth = 720, kHeight = 1280;

/// One window for the whole run; its context is made once per multisampling setting.
struct BenchWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int samples = -1;
    std::string error;

    bool Open(int msaa) {
        if (window && samples == msaa) return true;
        Close();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return error = SDL_GetError(), false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaa > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa > 1 ? msaa : 0);
        window = SDL_CreateWindow("render_bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (!window) return error = SDL_GetError(), false;
        context = SDL_GL_CreateContext(window);
        if (!context) return error = SDL_GetError(), false;
        SDL_GL_SetSwapInterval(0);
        if (!Renderer::Initialize()) return error = "the renderer cannot start in this context", false;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Screen::SetSize(w, h);
        samples = msaa;
        return true;
    }
    void Close() {
        if (context) {
            Renderer::Shutdown();
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
    }
    ~BenchWindow() { Close(); }
};

BenchWindow& Window() {
    static BenchWindow w;
    return w;
}

/// The demo scene, optionally with its sun's shadows off, settled for a second.
bool LoadDemo(bool shadows) {
    Log::SetEcho(false);
    Engine::Reset();
    Paths::SetAssetRoot(VANTORO_ASSET_DIR);
    SceneManager::ReloadBuildIndex();
    Random::InitState(1);
    if (!SceneManager::LoadFirstScene("Render Demo")) return false;
    if (Light* l = Light::Active()) l->shadows = shadows;
    Engine::SetRendering(true);
    for (int i = 0; i < 60; ++i) {
        Input::BeginFrame();
        Engine::Frame(1.0 / 60.0);
    }
    return true;
}

/// Args: multisampling samples (0 = none), shadows (0/1).
void BM_RenderDemoFrame(benchmark::State& state) {
    auto& win = Window();
    if (!win.Open(static_cast<int>(state.range(0)))) {
        state.SkipWithError(("no window (run under xvfb-run): " + win.error).c_str());
        return;
    }
    if (!LoadDemo(state.range(1) != 0)) {
        state.SkipWithError("the Render Demo scene does not load");
        return;
    }
    for (auto _ : state) {
        Input::BeginFrame();
        Engine::Frame(1.0 / 60.0);
        SDL_GL_SwapWindow(win.window);
        glFinish();
    }
    const auto& s = Renderer::stats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["renderers"] = static_cast<double>(MeshRenderer::All().size());
    state.counters["meshes"] = s.meshesDrawn;
    state.counters["casters"] = s.shadowCasters;
    state.counters["draws"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    Engine::SetRendering(false);
    Engine::Reset();
}

} // namespace

BENCHMARK(BM_RenderDemoFrame)
    ->ArgNames({"msaa", "shadows"})
    ->Args({0, 1})
    ->Args({4, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(480); // eight seconds of play: both cameras and both blends, the same frames every run
