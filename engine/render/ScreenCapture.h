#pragma once

#include "engine/core/ContextSlot.h"
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Pictures of the screen as PNG files.
class ScreenCapture {
public:
    /// A fresh state of this module for a new context.
    static ModuleState NewState();
    /// Writes the picture of the current frame (scene and interface) to `path` (relative paths from
    /// the working folder) at the end of the frame. Without a window nothing can be captured: that
    /// is logged and no file is written.
    static void CaptureScreenshot(const std::string& path);
    // The frame's steps: a warning for a headless --screenshot, the pictures asked for this frame.
    static void FrameStart();
    static void FrameEnd();
    static void Reset();
    /// Writes what the back buffer holds now (before the swap); false (logged) when it cannot.
    static bool WriteBackBuffer(const std::string& path);
    /// Reads the back buffer as RGB rows, top row first.
    static bool ReadBackBuffer(std::vector<uint8_t>& rgb, int& width, int& height);
};

} // namespace engine
