#include "engine/app/WindowRunner.h"

#include "engine/app/Application.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioBackendFactory.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/input/WindowFocus.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Sprite.h"

#include "engine/render/Gl.h"
#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

namespace engine {

namespace {

constexpr int64_t kDefaultScreenshotFrame = 60;

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;

    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

/// Window points to drawable pixels, and the pointer's y flipped to count from the bottom.
struct PointerMapping {
    float scaleX = 1, scaleY = 1;
    int drawableH = 1;
    void Update(SDL_Window* w) {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_GL_GetDrawableSize(w, &dw, &dh);
        scaleX = static_cast<float>(dw) / static_cast<float>(ww > 0 ? ww : 1);
        scaleY = static_cast<float>(dh) / static_cast<float>(wh > 0 ? wh : 1);
        drawableH = dh;
        Screen::SetSize(dw, dh);
    }
    float X(int x) const { return static_cast<float>(x) * scaleX; }
    float Y(int y) const { return static_cast<float>(drawableH) - static_cast<float>(y) * scaleY; }
};

int MouseButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

bool CreateWindow(Window& w, const Options& o, bool multisample) {
#ifdef __EMSCRIPTEN__
    // WebGL2, sized to the page's canvas (its CSS pixels; SDL scales it to the device's).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    Options sized = o;
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS && cssW >= 1 &&
        cssH >= 1) {
        sized.windowW = static_cast<int>(cssW);
        sized.windowH = static_cast<int>(cssH);
    }
    const Options& size = sized;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const Options& size = o;
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
    w.window =
        SDL_CreateWindow("Vantoro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.windowW,
                         size.windowH, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) return false;
    w.context = SDL_GL_CreateContext(w.window);
    if (!w.context) {
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
        return false;
    }
    return true;
}

bool IsSoftwareRenderer() {
#ifdef __EMSCRIPTEN__
    // WebGL names the real renderer only through an extension, asked of a throwaway canvas since
    // the game's canvas keeps the settings of its first context.
    // clang-format off
    const bool software = EM_ASM_INT({
        var gl = document.createElement("canvas").getContext("webgl2");
        var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
        var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
        return /SwiftShader|llvmpipe|softpipe/.test(name) ? 1 : 0;
    });
    // clang-format on
    return software;
#endif
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string r = name ? name : "";
    return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
           r.find("SwiftShader") != std::string::npos;
}

#ifndef __EMSCRIPTEN__
/// Smooth edges where the GPU has samples to spare; a software rasteriser pays for every sample
/// (4x costs it a third of the frame rate), so there it goes without, unless the run only takes a
/// picture and need not keep up with real time. Only a context can tell which it is, so the window
/// starts plain and is made again with samples on a GPU: a software rasteriser, slow to start,
/// makes its window once. Leaves the context current on the calling thread.
void MakeWindow(Window& w, const Options& o, bool screenshot) {
    bool multisample = screenshot && CreateWindow(w, o, true);
    if (!multisample && CreateWindow(w, o, false) && !IsSoftwareRenderer()) {
        SDL_GL_DeleteContext(w.context);
        SDL_DestroyWindow(w.window);
        w.context = nullptr;
        w.window = nullptr;
        CreateWindow(w, o, true); // without samples below when the GPU offers none
    }
    if (!w.window) CreateWindow(w, o, false);
}
#endif

/// Turns one SDL event into input.
void HandleEvent(const SDL_Event& e, PointerMapping& map, SDL_FingerID& finger, bool& fingerDown) {
    switch (e.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            WindowFocus::Set(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
            WindowFocus::Set(true);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break; // fingers arrive as finger events
        int b = MouseButton(e.button.button);
        if (b < 0) break;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            Input::PointerDown(map.X(e.button.x), map.Y(e.button.y), b);
        else
            Input::PointerUp(map.X(e.button.x), map.Y(e.button.y), b);
        break;
    }
    case SDL_MOUSEMOTION:
        // The mouse plays as a finger: with no button down it is off the glass and moves nothing.
        if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown && e.motion.state != 0)
            Input::PointerMove(map.X(e.motion.x), map.Y(e.motion.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The first finger down is the pointer until it lifts; finger coordinates are 0..1.
        float x = e.tfinger.x * static_cast<float>(Screen::width());
        float y = (1.0f - e.tfinger.y) * static_cast<float>(Screen::height());
        if (e.type == SDL_FINGERDOWN && !fingerDown) {
            fingerDown = true;
            finger = e.tfinger.fingerId;
            Input::PointerDown(x, y, 0);
        } else if (fingerDown && e.tfinger.fingerId == finger) {
            if (e.type == SDL_FINGERMOTION) {
                Input::PointerMove(x, y);
            } else if (e.type == SDL_FINGERUP) {
                fingerDown = false;
                Input::PointerUp(x, y, 0);
            }
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) break;
        KeyCode k = WindowRunner::KeyFromSdl(e.key.keysym.sym);
        if (k == KeyCode::None) break;
        if (e.type == SDL_KEYDOWN)
            Input::KeyDown(k);
        else
            Input::KeyUp(k);
        break;
    }
    default:
        break;
    }
}

/// The video drivers worth trying, best first. SDL would fall back to an invisible off-screen
/// window when there is no display; a player gets a clear message instead (SDL_VIDEODRIVER in the
/// environment still picks any driver, off-screen included).
std::string DisplayDrivers() {
    std::string out;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string d = SDL_GetVideoDriver(i);
        if (d == "offscreen" || d == "dummy" || d == "evdev") continue;
        // Without their variables these fail anyway, some noisily.
        if (d == "x11" && !SDL_getenv("DISPLAY")) continue;
        if (d == "wayland" && !SDL_getenv("WAYLAND_DISPLAY")) continue;
        if (d == "KMSDRM") continue; // a console without a window system: not a place to play
        out += out.empty() ? d : "," + d;
    }
    return out;
}

#ifdef __EMSCRIPTEN__
/// The browser owns the loop: one frame per animation frame. Run's stack is gone once the loop is
/// set, so what the frames need lives on the heap for as long as the page does.
struct BrowserLoop {
    SDL_Window* window = nullptr;
    PointerMapping map;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    Uint64 last = 0;
    bool fixedStep = false;
};

void BrowserFrame(void* arg) {
    auto& l = *static_cast<BrowserLoop*>(arg);
    if (Application::IsQuitRequested()) {
        emscripten_cancel_main_loop();
        return;
    }
    // A test of the page may hold the game before a frame while it hands in touches, so that they
    // land on the frame it means (touches wait in SDL's queue meanwhile).
    // clang-format off
    const double holdAt = EM_ASM_DOUBLE({ return Module.vantoroHoldAt === undefined ? -1 : Module.vantoroHoldAt; });
    // clang-format on
    if (holdAt >= 0 && static_cast<double>(Time::frameCount()) >= holdAt) {
        l.last = SDL_GetPerformanceCounter();
        return;
    }
    Input::BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e, l.map, l.finger, l.fingerDown);
    l.map.Update(l.window);
    const Uint64 now = SDL_GetPerformanceCounter();
    // A tab in the background gets no frames; coming back is one ordinary step, not a leap. Tests
    // of the page ask for fixed steps, so that a frame means the same game time on any machine.
    double dt =
        std::min(static_cast<double>(now - l.last) / static_cast<double>(SDL_GetPerformanceFrequency()), 0.1);
    if (l.fixedStep) dt = 1.0 / 60.0;
    l.last = now;
    Engine::Frame(dt);
}

void RunBrowserLoop(Window& w, const PointerMapping& map) {
    auto* loop = new BrowserLoop{
        w.window, map, 0, false, SDL_GetPerformanceCounter(), SDL_getenv("VANTORO_FIXED_STEP") != nullptr};
    // The page keeps the window and its context: nothing tears them down.
    w.window = nullptr;
    w.context = nullptr;
    w.videoStarted = false;
    emscripten_set_main_loop_arg(&BrowserFrame, loop, 0, 1);
}
#endif

} // namespace

KeyCode WindowRunner::KeyFromSdl(int k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    default:
        return KeyCode::None;
    }
}

int WindowRunner::Run(const Options& o) {
    InputScript script;
    if (!Application::LoadInputScript(o, script)) return 2;
    const bool screenshot = !o.screenshot.empty();
    if (screenshot && o.frames == 0) {
        std::fprintf(stderr, "error: --screenshot needs at least one frame\n");
        return 2;
    }

#if defined(__GLIBC__)
    // A software rasteriser allocates and frees its command bins every frame: with the default
    // trimming the heap's top goes back to the kernel each time and comes back as fresh pages
    // (nearly a million page faults over a level, a tenth of the frame). Keep it.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    // Touches stay touches and the mouse stays a mouse: no synthetic events either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        std::string drivers = DisplayDrivers();
        if (drivers.empty()) {
            std::fprintf(stderr, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set; try --headless\n");
            return 1;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    Window w;
    // A device opened in the background and never taken closes before the window goes.
    struct BackgroundAudio {
        ~BackgroundAudio() { AudioBackendFactory::ForgetBackgroundOpen(); }
    } audioGuard;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s; try --headless\n", SDL_GetError());
        return 1;
    }
    w.videoStarted = true;
    // The sound device opens while the window does (without a device it takes longer than the window).
    AudioBackendFactory::OpenDeviceInBackground();
#ifdef __EMSCRIPTEN__
    // A WebGL canvas keeps the settings of its first context: the choice is made before it.
    if (!IsSoftwareRenderer()) CreateWindow(w, o, true);
    if (!w.window && !CreateWindow(w, o, false)) {
        std::fprintf(stderr, "no display: %s; try --headless\n", SDL_GetError());
        return 1;
    }
#else
    // The GL driver takes longer to load than the first scene: the window and its context are made
    // on a thread of their own while the scene loads here, and the context comes over once both are
    // done. Nothing in a scene load talks to the display, so the two never share it.
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) Screen::SetDpi(dpi);
    Screen::SetSize(o.windowW, o.windowH); // until the window tells its drawable size
    // SDL keeps its error text per thread: the maker hands it over.
    std::string windowError;
    std::thread maker([&w, &o, &windowError, screenshot] {
        MakeWindow(w, o, screenshot);
        if (!w.window) {
            windowError = SDL_GetError();
            return SDL_TLSCleanup(); // SDL's per-thread state, for a thread it did not make
        }
        // Fixed steps for pictures: the same image on every machine, as fast as it can draw.
        SDL_GL_SetSwapInterval(screenshot ? 0 : 1);
        // Shown at once: a window that stays blank or garbled looks broken.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(w.window);
        SDL_GL_MakeCurrent(w.window, nullptr);
        SDL_TLSCleanup(); // SDL's per-thread state, for a thread it did not make
    });
    // Before the start scene loads: its sources pick the sound back end when they first play, and
    // with a window that is the speakers, not the recorder of headless runs.
    Engine::SetRendering(true);
    const bool started = Application::Start(o);
    // The sprites the scene named paint meanwhile: the first frame draws some of them.
    if (started) Sprite::PaintInBackground(Sprite::AllMade());
    maker.join();
    if (!w.window) {
        std::fprintf(stderr, "no display: %s; try --headless\n", windowError.c_str());
        Engine::SetRendering(false);
        Application::Shutdown();
        return 1;
    }
#endif
    SDL_GL_MakeCurrent(w.window, w.context);
    if (!Renderer::Initialize(IsSoftwareRenderer())) {
        std::fprintf(stderr,
                     "error: this display cannot draw the game (OpenGL 3.3 needed); try --headless\n");
        Engine::SetRendering(false);
        Application::Shutdown();
        return 1;
    }
#ifdef __EMSCRIPTEN__
    SDL_GL_SetSwapInterval(screenshot ? 0 : 1);
#endif
    PointerMapping map;
    map.Update(w.window);
    float windowDpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w.window), &windowDpi, nullptr, nullptr) == 0 &&
        windowDpi > 0)
        Screen::SetDpi(windowDpi * map.scaleX); // per drawable pixel, as Screen counts them
#ifdef __EMSCRIPTEN__
    Engine::SetRendering(true);
    if (!Application::Start(o)) {
        Engine::SetRendering(false);
        Application::Shutdown();
        Renderer::Shutdown();
        return 1;
    }
#else
    if (!started) {
        Engine::SetRendering(false);
        Application::Shutdown();
        Renderer::Shutdown();
        return 1;
    }
#endif

#ifdef __EMSCRIPTEN__
    RunBrowserLoop(w, map);
    return 0;
#endif
    const double fixedDt = 1.0 / o.fps;
    int64_t frames = o.frames;
    if (frames < 0 && screenshot)
        frames =
            o.seconds >= 0 ? static_cast<int64_t>(std::ceil(o.seconds * o.fps)) : kDefaultScreenshotFrame;
    const double seconds = frames < 0 ? o.seconds : -1.0;

    // As in the browser: a measuring run asks for fixed steps, so its touches land where they were
    // written however fast the machine draws.
    const bool fixedStep = SDL_getenv("VANTORO_FIXED_STEP") != nullptr;
    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool screenshotOk = !screenshot;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double elapsed = 0;
    for (int64_t f = 0; (frames < 0 || f < frames) && !Application::IsQuitRequested(); ++f) {
        Input::BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
                map.Update(w.window);
            HandleEvent(e, map, finger, fingerDown);
        }
        map.Update(w.window);
        script.Apply(Time::frameCount());

        Uint64 now = SDL_GetPerformanceCounter();
        double dt = screenshot || fixedStep
                        ? fixedDt
                        : static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        Engine::Frame(dt);
        elapsed += dt;
        if (screenshot && f == frames - 1) screenshotOk = ScreenCapture::WriteBackBuffer(o.screenshot);
        SDL_GL_SwapWindow(w.window);
        if (seconds >= 0 && elapsed >= seconds) break;
    }

    Engine::SetRendering(false);
    Application::Shutdown();
    Renderer::Shutdown();
    return screenshotOk ? 0 : 1;
}

} // namespace engine
