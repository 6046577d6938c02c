/*
 * Converts between world, viewport and screen space, builds the view and projection matrices, and
 * runs the hooks around a camera's drawing. Screen conversions go through viewport space, and both
 * directions share HalfExtent, so they undo each other away from the camera's own plane. Enabling
 * and disabling keep the World's list of cameras current, which main and allCameras read. Lens
 * fields stay as authored; the clamping happens where they are used.
 */
#include "engine/render/Camera.h"

#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {
// Lens values a scene may get wrong (zero, negative, inverted) are kept where the maths holds.
float SafeFov(const Camera& c) {
    return Mathf::Clamp(c.fieldOfView, 0.01f, 179.0f);
}
float SafeSize(const Camera& c) {
    return Mathf::Max(c.orthographicSize, 1e-4f);
}
float SafeNear(const Camera& c) {
    return Mathf::Max(c.nearClipPlane, 1e-4f);
}
float SafeFar(const Camera& c) {
    // Keeps far beyond near, so the depth range never collapses: near 0.3 with far 0.1 gives about
    // 0.3013.
    return Mathf::Max(c.farClipPlane, SafeNear(c) * 1.001f + 1e-3f);
}

/// Half extents of the view at one unit in front of the camera (perspective) or of the whole view
/// (orthographic).
Vector2 HalfExtent(const Camera& c) {
    // A 60 degree field of view gives tan(30°), about 0.577; the width follows from the aspect.
    float h = c.orthographic ? SafeSize(c) : Mathf::Tan(SafeFov(c) * Mathf::Deg2Rad * 0.5f);
    return {h * c.aspect(), h};
}
} // namespace

Camera* Camera::main() {
    // The first match in the World's enabled list wins when several cameras carry the tag.
    for (Camera* c : World::Get().Enabled<Camera>())
        if (!c->IsDestroying() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return World::Get().Enabled<Camera>();
}

// Copies pose and lens into a snapshot, so later camera changes need a new call. With 1080 pixels
// of height and a 60 degree view, perUnit is 540 / 0.577, about 935.
Camera::PixelScale Camera::pixelScale() const {
    PixelScale p;
    p.eye = transform().position();
    p.forward = transform().forward();
    p.orthographic = orthographic;
    const float half = static_cast<float>(pixelHeight()) * 0.5f;
    p.perUnit = orthographic
                    ? half / Mathf::Max(orthographicSize, 1e-6f)
                    : half / Mathf::Tan(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    return p;
}

float Camera::PixelScale::Radius(Vector3 centre, float radius, float nearClip) const {
    if (orthographic) return radius * perUnit;
    const float depth = Vector3::Dot(centre - eye, forward);
    // Returning here also keeps the division below away from zero and negative depths.
    if (depth <= Mathf::Max(nearClip, 1e-4f)) return Mathf::Infinity;
    return radius * perUnit / depth;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 pose = Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
    // The inverse pose leaves the view along +z; the flip, applied after it, turns that to
    // OpenGL's -z.
    return Matrix4x4::Scale({1, 1, -1}) * pose.Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        Vector2 e = HalfExtent(*this);
        return Matrix4x4::Ortho(-e.x, e.x, -e.y, e.y, SafeNear(*this), SafeFar(*this));
    }
    return Matrix4x4::Perspective(SafeFov(*this), aspect(), SafeNear(*this), SafeFar(*this));
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    Vector2 e = HalfExtent(*this);
    float scale = 1.0f;
    if (!orthographic) {
        // A point in the camera's own plane has no projection; keep the sign and stay finite.
        float z = Mathf::Abs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
        scale = 1.0f / z;
    }
    // The third component stays the unscaled depth, which ViewportToWorldPoint needs to undo the
    // division. With half extents of 1, local (1, 0, 2) gives x = 0.5 + 0.5 * 0.5 = 0.75.
    return {0.5f + 0.5f * local.x * scale / e.x, 0.5f + 0.5f * local.y * scale / e.y, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector2 e = HalfExtent(*this);
    // Perspective offsets grow with depth: viewport x 0.75 at depth 2 and half extent 1 returns to
    // (1.5 - 1) * 2 = 1.
    float scale = orthographic ? 1.0f : v.z;
    Vector3 local{(v.x * 2.0f - 1.0f) * e.x * scale, (v.y * 2.0f - 1.0f) * e.y * scale, v.z};
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // The caller's z is replaced by the clamped near distance, which is above zero, so in
    // perspective the origin stays apart from the eye and the direction below has length.
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, SafeNear(*this)});
    // Orthographic rays are parallel; only their origins differ across the view.
    if (orthographic) return Ray(origin, transform().forward());
    return Ray(origin, origin - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::NotifyBeforeDraw() {
    onPreRender.Invoke(*this);
    SceneObject& o = sceneObject();
    // Index loop: a hook may add components.
    for (size_t i = 0; i < o.components().size(); ++i) {
        // Fetched anew by index each time, since a hook that adds components may reallocate the
        // list.
        Component* c = o.components()[i].get();
        if (c->IsDestroying() || !c->IsEnabled()) continue;
        World::Get().SafeCall(*c, "OnBeforeCameraDraw", [&] { c->OnBeforeCameraDraw(*this); });
    }
}

// Mirrors NotifyBeforeDraw: the component hooks run first and the static event last, so event
// listeners enclose the hooks on both sides.
void Camera::NotifyAfterDraw() {
    SceneObject& o = sceneObject();
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (c->IsDestroying() || !c->IsEnabled()) continue;
        World::Get().SafeCall(*c, "OnAfterCameraDraw", [&] { c->OnAfterCameraDraw(*this); });
    }
    onPostRender.Invoke(*this);
}

void Camera::OnEnable() {
    World::Get().AddEnabled(this);
}

void Camera::OnDisable() {
    World::Get().RemoveEnabled(this);
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::CameraClearFlags);

ENGINE_REFLECT(engine::Camera) {
    using engine::Camera;
    type.Field("orthographic", &Camera::orthographic);
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("nearClipPlane", &Camera::nearClipPlane);
    type.Field("farClipPlane", &Camera::farClipPlane);
    type.Field("clearFlags", &Camera::clearFlags);
    type.Field("clearColor", &Camera::clearColor);
    type.Field("depth", &Camera::depth);
    type.Field("cullingMask", &Camera::cullingMask);
}
