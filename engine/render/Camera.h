#pragma once

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ray.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

/// What a camera fills its picture with before drawing.
ENGINE_ENUM(CameraClearFlags, Sky, SolidColor, Depth, Nothing);

/// A view into the scene: its object's position and rotation (scale ignored), looking along +z.
///
/// Every conversion works from the pose and engine::Screen's size alone, so it gives the same answer
/// with and without a window. Lens values out of range (a field of view of 0, a far plane before the
/// near one) are clamped to the nearest workable value. Screen points are pixels from the bottom-left corner;
/// their z is the distance in front of the camera along its forward axis. Viewport points run from 0 to 1.
///
/// Drawing: each frame, at the render point, the enabled cameras go in order of `depth` (lowest
/// first). Around each one, Camera::onPreRender and the OnBeforeCameraDraw hooks of the camera's
/// object's components run, then the camera draws, then OnAfterCameraDraw and Camera::onPostRender.
/// Headless runs call the same hooks once per frame at the same point (after the director has placed
/// the camera), without drawing, so game logic behaves the same.
class Camera : public Component {
public:
    bool orthographic = false;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    /// Half the height of the view in world units (orthographic).
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    /// The fill for SolidColor.
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    /// Draw order among cameras: lower first, so higher ones draw over them.
    float depth = 0;
    /// Layers this camera draws.
    LayerMask cullingMask;

    /// The enabled camera on the first object tagged "MainCamera"; null when there is none.
    static Camera* main();
    /// Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    /// Raised before and after each camera draws (with or without a window).
    static inline Event<Camera&> onPreRender, onPostRender;

    /// How large things look through the camera, taken from its pose and lens at one moment.
    struct PixelScale {
        Vector3 eye, forward;
        float perUnit = 1; // pixels per world unit at depth 1 (perspective) or at any depth
        bool orthographic = false;
        /// About how many pixels a sphere spans from its middle to its edge (by its depth along the
        /// view); very large at or behind the near plane.
        float Radius(Vector3 centre, float radius, float nearClip) const;
    };
    PixelScale pixelScale() const;

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    /// World to view space (OpenGL convention: the camera looks down -z).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// The ray from the near plane through a screen point (its z is ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    /// Runs the before-draw notifications for this camera (the renderer calls this).
    void NotifyBeforeDraw();
    void NotifyAfterDraw();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
