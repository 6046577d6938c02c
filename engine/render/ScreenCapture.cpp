/*
 * Saves the rendered screen as PNG files on request. CaptureScreenshot only queues a path in the
 * context's state; FrameEnd later empties that queue and hands each path to WriteBackBuffer, which
 * gets its pixels from ReadBackBuffer. FrameEnd therefore has to run after the frame is drawn and
 * before the buffers are swapped, since a swap leaves the back buffer's content undefined.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/ContextSlot.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

#include "engine/render/Gl.h"
#include <stb_image_write.h>

namespace engine {

struct ScreenCaptureState {
    std::vector<std::string> pending;
    // Survives Reset, so the headless warning comes at most once per state.
    bool toldHeadless = false;
};

namespace {
ScreenCaptureState& Capture() {
    return ContextSlot<ScreenCaptureState>::Get();
}

} // namespace

void ScreenCapture::FrameStart() {
    // A headless run asked for a picture on the command line: say once why none comes.
    auto& s = Capture();
    if (!s.toldHeadless && !RunState::Get().rendering && !RunState::Get().screenshot.empty()) {
        s.toldHeadless = true;
        Log::Warning("--screenshot needs a window: this headless run writes no picture");
    }
}

void ScreenCapture::FrameEnd() {
    auto& s = Capture();
    if (s.pending.empty()) return;
    // The queue is emptied before any writing, so each request is tried once: a path that fails is
    // logged and not retried next frame.
    auto paths = std::move(s.pending);
    s.pending.clear();
    for (const auto& p : paths) {
        if (RunState::Get().rendering && Renderer::IsInitialized())
            ScreenCapture::WriteBackBuffer(p);
        else
            Log::Warningf("A screenshot needs a window: \"{}\" was not written", p);
    }
}

void ScreenCapture::Reset() {
    Capture().pending.clear();
}

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    Capture().pending.push_back(path);
}

// On false, rgb is left as it was, though width and height may already have changed.
bool ScreenCapture::ReadBackBuffer(std::vector<uint8_t>& rgb, int& width, int& height) {
    if (!Renderer::IsInitialized()) return false;
    width = Screen::width();
    height = Screen::height();
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    // RGBA is the one read format GLES guarantees too.
    std::vector<uint8_t> rgba(w * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // The copy below assumes rows of exactly w * 4 bytes; an alignment of 8 would pad rows of odd
    // width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows start at the bottom; image files start at the top.
    rgb.resize(w * h * 3);
    for (size_t y = 0; y < h; ++y) {
        // With h = 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
        const uint8_t* from = rgba.data() + (h - 1 - y) * w * 4;
        uint8_t* to = rgb.data() + y * w * 3;
        for (size_t x = 0; x < w; ++x) {
            to[x * 3] = from[x * 4];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    return true;
}

bool ScreenCapture::WriteBackBuffer(const std::string& path) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!ReadBackBuffer(rgb, w, h)) {
        Log::Errorf("Screenshot \"{}\": the screen cannot be read", path);
        return false;
    }
    // The last argument is the row stride in bytes: three per pixel, as alpha was dropped.
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        Log::Errorf("Screenshot \"{}\" cannot be written", path);
        return false;
    }
    Log::Infof("Screenshot written to {}", path);
    return true;
}

ModuleState ScreenCapture::NewState() {
    return MakeModuleState<ScreenCaptureState>();
}

} // namespace engine
