// SDL and SDL_mixer are loaded when a window, a gamepad or the speakers first need them, not at
// program start: a headless run never loads them, and they and the X11, Wayland, PulseAudio and
// codec libraries behind them were most of its start-up. Each function the engine calls is defined
// here and forwards to the library's own, opened on first use; a program that calls no other SDL
// function does not link the libraries at all (-Wl,--as-needed). When a library cannot be opened,
// the call fails the way SDL's own would (SDL_InitSubSystem and Mix_OpenAudio return -1 and
// SDL_GetError says why), so the caller's usual error path runs.
//
// A new SDL call elsewhere in the engine belongs here too; without it the programs link SDL again
// (a test reads their dynamic section). The prototypes are SDL's, from its headers.
#ifndef __EMSCRIPTEN__

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <string>

namespace {
struct Library {
    const char* file;
    void* handle = nullptr;
    bool tried = false;
};

Library Sdl{"libSDL2-2.0.so.0"};
Library Mixer{"libSDL2_mixer-2.0.so.0"};
std::string g_failure;

void* Symbol(Library& library, const char* name) {
    if (!library.tried) {
        library.tried = true;
        library.handle = dlopen(library.file, RTLD_NOW | RTLD_GLOBAL);
        if (!library.handle) {
            const char* why = dlerror();
            g_failure =
                std::string("cannot load ") + library.file + " (" + (why ? why : "unknown error") + ")";
        }
    }
    if (!library.handle) return nullptr;
    void* symbol = dlsym(library.handle, name);
    if (!symbol) g_failure = std::string(library.file) + " has no " + name;
    return symbol;
}

const char* Failure() {
    return g_failure.c_str();
}
} // namespace

// Resolved once per function; `fallback` is what the call gives when the library is not there.
#define VANTORO_FORWARD(library, name, fallback, ...)                                                        \
    static const auto real = reinterpret_cast<decltype(&::name)>(Symbol(library, #name));                    \
    if (!real) return fallback;                                                                              \
    return real(__VA_ARGS__)

extern "C" {

int Mix_AllocateChannels(int numchans) {
    VANTORO_FORWARD(Mixer, Mix_AllocateChannels, {}, numchans);
}

void Mix_CloseAudio() {
    VANTORO_FORWARD(Mixer, Mix_CloseAudio, );
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    VANTORO_FORWARD(Mixer, Mix_FreeChunk, , chunk);
}

int Mix_HaltChannel(int channel) {
    VANTORO_FORWARD(Mixer, Mix_HaltChannel, {}, channel);
}

int Mix_MasterVolume(int volume) {
    VANTORO_FORWARD(Mixer, Mix_MasterVolume, {}, volume);
}

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    VANTORO_FORWARD(Mixer, Mix_OpenAudio, -1, frequency, format, channels, chunksize);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    VANTORO_FORWARD(Mixer, Mix_PlayChannel, {}, channel, chunk, loops);
}

int Mix_Playing(int channel) {
    VANTORO_FORWARD(Mixer, Mix_Playing, {}, channel);
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    VANTORO_FORWARD(Mixer, Mix_QuerySpec, {}, frequency, format, channels);
}

Mix_Chunk* Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
    VANTORO_FORWARD(Mixer, Mix_QuickLoad_RAW, {}, mem, len);
}

int Mix_Volume(int channel, int volume) {
    VANTORO_FORWARD(Mixer, Mix_Volume, {}, channel, volume);
}

int SDL_BuildAudioCVT(SDL_AudioCVT* cvt, SDL_AudioFormat src_format, Uint8 src_channels, int src_rate,
                      SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate) {
    VANTORO_FORWARD(Sdl, SDL_BuildAudioCVT, {}, cvt, src_format, src_channels, src_rate, dst_format,
                    dst_channels, dst_rate);
}

int SDL_ConvertAudio(SDL_AudioCVT* cvt) {
    VANTORO_FORWARD(Sdl, SDL_ConvertAudio, {}, cvt);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    VANTORO_FORWARD(Sdl, SDL_CreateWindow, {}, title, x, y, w, h, flags);
}

void SDL_DestroyWindow(SDL_Window* window) {
    VANTORO_FORWARD(Sdl, SDL_DestroyWindow, , window);
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    VANTORO_FORWARD(Sdl, SDL_GL_CreateContext, {}, window);
}

void SDL_GL_DeleteContext(SDL_GLContext context) {
    VANTORO_FORWARD(Sdl, SDL_GL_DeleteContext, , context);
}

SDL_GLContext SDL_GL_GetCurrentContext() {
    VANTORO_FORWARD(Sdl, SDL_GL_GetCurrentContext, {});
}

void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    VANTORO_FORWARD(Sdl, SDL_GL_GetDrawableSize, , window, w, h);
}

int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    VANTORO_FORWARD(Sdl, SDL_GL_MakeCurrent, {}, window, context);
}

int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    VANTORO_FORWARD(Sdl, SDL_GL_SetAttribute, {}, attr, value);
}

int SDL_GL_SetSwapInterval(int interval) {
    VANTORO_FORWARD(Sdl, SDL_GL_SetSwapInterval, {}, interval);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    VANTORO_FORWARD(Sdl, SDL_GL_SwapWindow, , window);
}

void SDL_GameControllerClose(SDL_GameController* gamecontroller) {
    VANTORO_FORWARD(Sdl, SDL_GameControllerClose, , gamecontroller);
}

Sint16 SDL_GameControllerGetAxis(SDL_GameController* gamecontroller, SDL_GameControllerAxis axis) {
    VANTORO_FORWARD(Sdl, SDL_GameControllerGetAxis, {}, gamecontroller, axis);
}

Uint8 SDL_GameControllerGetButton(SDL_GameController* gamecontroller, SDL_GameControllerButton button) {
    VANTORO_FORWARD(Sdl, SDL_GameControllerGetButton, {}, gamecontroller, button);
}

SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController* gamecontroller) {
    VANTORO_FORWARD(Sdl, SDL_GameControllerGetJoystick, {}, gamecontroller);
}

const char* SDL_GameControllerName(SDL_GameController* gamecontroller) {
    VANTORO_FORWARD(Sdl, SDL_GameControllerName, {}, gamecontroller);
}

SDL_GameController* SDL_GameControllerOpen(int joystick_index) {
    VANTORO_FORWARD(Sdl, SDL_GameControllerOpen, {}, joystick_index);
}

int SDL_GameControllerRumble(SDL_GameController* gamecontroller, Uint16 low_frequency_rumble,
                             Uint16 high_frequency_rumble, Uint32 duration_ms) {
    VANTORO_FORWARD(Sdl, SDL_GameControllerRumble, {}, gamecontroller, low_frequency_rumble,
                    high_frequency_rumble, duration_ms);
}

int SDL_GetDisplayDPI(int displayIndex, float* ddpi, float* hdpi, float* vdpi) {
    VANTORO_FORWARD(Sdl, SDL_GetDisplayDPI, {}, displayIndex, ddpi, hdpi, vdpi);
}

const char* SDL_GetError() {
    VANTORO_FORWARD(Sdl, SDL_GetError, Failure());
}

int SDL_GetNumVideoDrivers() {
    VANTORO_FORWARD(Sdl, SDL_GetNumVideoDrivers, {});
}

Uint64 SDL_GetPerformanceCounter() {
    VANTORO_FORWARD(Sdl, SDL_GetPerformanceCounter, {});
}

Uint64 SDL_GetPerformanceFrequency() {
    VANTORO_FORWARD(Sdl, SDL_GetPerformanceFrequency, 1);
}

const char* SDL_GetVideoDriver(int index) {
    VANTORO_FORWARD(Sdl, SDL_GetVideoDriver, {}, index);
}

int SDL_GetWindowDisplayIndex(SDL_Window* window) {
    VANTORO_FORWARD(Sdl, SDL_GetWindowDisplayIndex, {}, window);
}

void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    VANTORO_FORWARD(Sdl, SDL_GetWindowSize, , window, w, h);
}

int SDL_InitSubSystem(Uint32 flags) {
    VANTORO_FORWARD(Sdl, SDL_InitSubSystem, -1, flags);
}

SDL_bool SDL_IsGameController(int joystick_index) {
    VANTORO_FORWARD(Sdl, SDL_IsGameController, {}, joystick_index);
}

SDL_JoystickID SDL_JoystickGetDeviceInstanceID(int device_index) {
    VANTORO_FORWARD(Sdl, SDL_JoystickGetDeviceInstanceID, {}, device_index);
}

SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick* joystick) {
    VANTORO_FORWARD(Sdl, SDL_JoystickInstanceID, {}, joystick);
}

int SDL_NumJoysticks() {
    VANTORO_FORWARD(Sdl, SDL_NumJoysticks, {});
}

int SDL_PollEvent(SDL_Event* event) {
    VANTORO_FORWARD(Sdl, SDL_PollEvent, {}, event);
}

void SDL_QuitSubSystem(Uint32 flags) {
    VANTORO_FORWARD(Sdl, SDL_QuitSubSystem, , flags);
}

SDL_bool SDL_SetHint(const char* name, const char* value) {
    VANTORO_FORWARD(Sdl, SDL_SetHint, {}, name, value);
}

void SDL_TLSCleanup() {
    VANTORO_FORWARD(Sdl, SDL_TLSCleanup, );
}

Uint32 SDL_WasInit(Uint32 flags) {
    VANTORO_FORWARD(Sdl, SDL_WasInit, {}, flags);
}

char* SDL_getenv(const char* name) {
    VANTORO_FORWARD(Sdl, SDL_getenv, {}, name);
}

} // extern "C"

#endif
