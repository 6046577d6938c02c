/*
 * Updates the virtual cameras, then lets each director copy the winning one onto its own transform
 * and Camera, either at once or blended over time. That order matters, because placement reads the
 * state the cameras have just computed. A director remembers its live camera and last aim between
 * calls, and uses them to notice a change and to start the next blend.
 */
#include "engine/director/CameraDirector.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {

// The highest priority wins, and on a tie the larger activation stamp. Cameras being destroyed are
// passed over, and null means none is left.
VirtualCamera* PickLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : VirtualCamera::All()) {
        if (v->IsDestroying()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp()))
            best = v;
    }
    return best;
}

float Ease(CameraBlendStyle style, float t) {
    t = Mathf::Clamp01(t);
    // The smooth curve starts and ends gently: 0.25 becomes 0.15625, while 0.5 stays 0.5. Any
    // other style is linear.
    return style == CameraBlendStyle::EaseInOut ? t * t * (3.0f - 2.0f * t) : t;
}

} // namespace

void CameraDirector::RunAll() {
    const float dt = Time::deltaTime();
    // Index loops: a camera's update never adds cameras, but keep clear of reallocation anyway.
    const auto& cameras = VirtualCamera::All();
    for (size_t i = 0; i < cameras.size(); ++i)
        if (!cameras[i]->IsDestroying()) {
            cameras[i]->NotePriority();
            cameras[i]->UpdateState(dt);
        }
    const auto& directors = CameraDirector::All();
    for (size_t i = 0; i < directors.size(); ++i)
        if (!directors[i]->IsDestroying()) directors[i]->Place(dt);
}

float CameraDirector::BlendProgress() const {
    // Reads 1 when no blend is running, and the duration test avoids dividing by zero.
    return _blending && _blendDuration > 0 ? Mathf::Clamp01(_blendElapsed / _blendDuration) : 1.0f;
}

void CameraDirector::Place(float dt) {
    Transform& t = transform();
    Camera* camera = GetComponent<Camera>();
    VirtualCamera* next = PickLive();
    if (next != _live.Get()) {
        // Cuts on the first camera after enabling, when none is left, or when the settings rule
        // out a blend.
        bool cut = !_hadLive || !next || blendStyle == CameraBlendStyle::Cut || blendTime <= 0;
        if (!cut) {
            // From wherever the camera shows now, even half way through another blend.
            _fromPosition = t.position();
            _fromRotation = t.rotation();
            // Without a Camera component there is no current view angle, so the blend starts from
            // the new camera's own.
            _fromFieldOfView = camera ? camera->fieldOfView : next->fieldOfView;
            // These still hold the aim of the previous placement, as they are not updated until
            // the end of this method.
            _fromAims = _aims;
            _fromAim = _aim;
            _blendElapsed = 0;
            _blendDuration = blendTime;
        }
        _blending = !cut;
        _live = next;
        // Never cleared when the cameras run out, so one that appears later blends in from where
        // the view was left.
        if (next) _hadLive = true;
    }
    VirtualCamera* live = _live.Get();
    if (!live) {
        _blending = false; // nothing to film: the camera stays where it is
        _aims = false;
        return;
    }
    // Read anew on each call, so a blend heads for where the live camera is now, not where it was
    // when the blend began.
    Vector3 position = live->statePosition();
    Quaternion rotation = live->stateRotation();
    float fov = live->fieldOfView;
    Vector3 aim;
    bool aims = live->AimPoint(aim);
    if (_blending) {
        // Advances before the weight is worked out, so a blend moves in its very first frame; with
        // dt at 0, as in a paused game, it holds still.
        _blendElapsed += dt;
        float t = _blendElapsed / _blendDuration;
        // Frame times summed in floats fall a hair short of the blend time: count that as done.
        if (t >= 1.0f - 1e-4f) {
            // The values read above are left as they are, so the blend ends exactly on the live
            // camera.
            _blending = false;
        } else {
            float w = Ease(blendStyle, t);
            position = Vector3::LerpUnclamped(_fromPosition, position, w);
            rotation = Quaternion::Slerp(_fromRotation, rotation, w);
            fov = Mathf::LerpUnclamped(_fromFieldOfView, fov, w);
            if (aims && _fromAims) {
                // Aim at a point moving from one target to the other, keeping the blended roll.
                aim = Vector3::LerpUnclamped(_fromAim, aim, w);
                Vector3 forward = aim - position;
                // With the aim point almost at the camera there is no usable direction, and the
                // interpolated rotation from above is kept.
                if (forward.SqrMagnitude() > 1e-8f)
                    rotation = Quaternion::LookRotation(forward, rotation * Vector3::up());
            } else {
                // One side has no aim point, so plain rotation blending stands, and a blend that
                // interrupts this one won't start from an aim the view didn't have.
                aims = false;
            }
        }
    }
    _aims = aims;
    _aim = aim;
    t.SetPositionAndRotation(position, rotation);
    if (camera) camera->fieldOfView = fov;
}

const std::vector<CameraDirector*>& CameraDirector::All() {
    return World::Get().Enabled<CameraDirector>();
}

void CameraDirector::OnEnable() {
    World::Get().AddEnabled(this);
    // Forgetting the previous camera makes the first placement after enabling a cut instead of a
    // blend from a stale position.
    _live.Reset();
    _hadLive = false;
    _blending = false;
}

void CameraDirector::OnDisable() {
    World::Get().RemoveEnabled(this);
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::CameraBlendStyle);

// Exposes the two settings by name; the running blend state is not reflected and is set up again
// in OnEnable.
ENGINE_REFLECT(engine::CameraDirector) {
    using engine::CameraDirector;
    type.Field("blendTime", &CameraDirector::blendTime);
    type.Field("blendStyle", &CameraDirector::blendStyle);
}
