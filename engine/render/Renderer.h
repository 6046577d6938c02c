#pragma once

#include "engine/core/ContextSlot.h"
#include "engine/render/GlProgram.h"

namespace engine {

/// The GL renderer of the 3D scene. At the render point of each frame (after the camera director)
/// it draws every enabled camera in order of depth: the sun's shadow map, the opaque meshes
/// (instanced, one draw per shape and texture), the sky, then transparent meshes, particles and lines
/// back to front. The interface draws after it into the same context.
///
/// It leaves GL as the interface expects to find it: framebuffer 0, the full viewport, depth test,
/// culling and blending off, depth writes on, no program, vertex array or texture bound.
///
/// Without a GL context (headless runs) nothing is drawn, but the cameras' before- and after-draw
/// notifications still run once per frame, after the camera director and the interface,
/// so game logic sees the same calls with and without a window.
class Renderer {
public:
    /// A fresh state of this module for a new context.
    static ModuleState NewState();
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int meshesDrawn = 0;   // instances in camera passes, after culling
        int shadowCasters = 0; // instances in the shadow pass
        int triangles = 0;
        int billboards = 0;
    };

    /// Creates the GPU resources in the current GL context; false (logged) when the context cannot
    /// draw what the renderer needs (GL 3.3 core or GLES 3.0). A software rasteriser gets a smaller,
    /// simpler shadow map (every texel and fetch costs it CPU time).
    static bool Initialize(bool softwareRasteriser = false);
    /// Frees the GPU resources while the context is still current.
    static void Shutdown();
    static bool IsInitialized();
    /// Draws the frame into the default framebuffer (the context's frame calls this). With
    /// `hiddenByInterface` the interface will cover every pixel: the screen is only cleared, and the
    /// cameras still hear their notifications.
    static void DrawFrame(bool hiddenByInterface = false);
    /// Without a window, cameras still hear their before- and after-draw notifications each frame.
    static void NotifyCamerasHeadless();
    /// Counts of the last drawn frame.
    static const Stats& stats();
    /// The dialect the context compiles (GLES contexts take "#version 300 es").
    static GlslDialect dialect();
};

} // namespace engine
