#pragma once

#include "engine/app/Options.h"
#include "engine/input/Input.h"

namespace engine {

/// The windowed loop on the current context.
///
/// An SDL2 window (portrait 540 x 960 unless --window says otherwise, resizable, high-DPI aware)
/// with an OpenGL 3.3 core context and vsync. engine::Screen follows the drawable size in pixels;
/// the mouse and the first finger drive engine::Input's pointer in pixels from the bottom-left; keys
/// map to engine::KeyCode. Each frame runs with the real frame time, then the back buffer is shown.
/// Closing the window ends the program cleanly. --frames N or --seconds S stop it; --input plays a
/// script on top of the devices.
///
/// --screenshot FILE writes the last frame (default: frame 60) as PNG and exits. Such runs step
/// time by exactly 1/fps without vsync, so the picture is the same on every machine, and keep 4x
/// multisampling, which windows on a software rasteriser otherwise go without for speed.
///
/// Without a display it says so on one line and returns 1.
class WindowRunner {
public:
    static int Run(const Options& options);
    /// The key for an SDL key code, KeyCode::None for keys the game does not know.
    static KeyCode KeyFromSdl(int sdlKey);
};

} // namespace engine
