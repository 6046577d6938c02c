/*
 * Shakes cameras only while they are drawn: before a render each active shaker saves the camera's
 * local position and adds its offset, and after the render the saved place comes back. DoAnimation
 * drives this from a running time: it starts the shake, draws new offsets and stops at the end.
 * StartShake puts the shaker on a static list served by one shared pair of render handlers, and
 * StopShake takes it off. Only cameras gathered by FetchCameras are moved, so that has to run
 * first.
 */
#include "game/presentation/CameraShake.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"

#include <algorithm>
#include <cmath>

namespace Vantoro {

// An emptied world takes the render notifications with it (the camera module clears them too).
void CameraShake::ResetStatics() {
    if (_sCallbackRegistered) {
        engine::Camera::onPreRender.Remove(&CameraShake::HandlePreRender);
        engine::Camera::onPostRender.Remove(&CameraShake::HandlePostRender);
    }
    // If the flag stayed true, the next shaker to register would skip adding the handlers and
    // never be called.
    _sCallbackRegistered = false;
    _sCameraShakes.clear();
}

// The result points into the vector, so it holds only until FetchCameras adds or erases entries.
CameraShake::PreRenderPosition* CameraShake::Find(const engine::Camera& camera) {
    for (PreRenderPosition& p : _camerasPreRenderPosition)
        if (p.camera.Get() == &camera) return &p;
    return nullptr;
}

bool CameraShake::HasCamera(const engine::Camera& camera) const {
    return std::any_of(_camerasPreRenderPosition.begin(), _camerasPreRenderPosition.end(),
                       [&](const PreRenderPosition& p) { return p.camera.Get() == &camera; });
}

// Rebuilds the entries in a fixed order: those of the listed cameras go first, then those whose
// camera is gone, and fresh ones are added last. With useMainCamera the old list must be cleared
// out of the entries before it is overwritten, or a former main camera would go on shaking.
void CameraShake::FetchCameras() {
    auto& map = _camerasPreRenderPosition;
    for (const auto& c : cameras)
        if (c)
            map.erase(std::remove_if(map.begin(), map.end(), [&](const auto& p) { return p.camera == c; }),
                      map.end());
    map.erase(std::remove_if(map.begin(), map.end(), [](const auto& p) { return !p.camera; }), map.end());
    if (useMainCamera) {
        cameras.clear();
        if (engine::Camera* main = engine::Camera::main()) cameras.emplace_back(main);
    }
    // Find keeps a camera that is listed twice down to one entry.
    for (const auto& c : cameras)
        if (c && !Find(*c)) map.push_back({c, engine::Vector3::zero(), false});
}

void CameraShake::StartShake() {
    // Stopping first keeps the shaker from being listed twice. A second listing would save the
    // already shifted position over the true one and leave the camera displaced after the draw.
    if (_isShaking) StopShake();
    _isShaking = true;
    RegisterStaticCallback(this);
}

void CameraShake::StopShake() {
    _isShaking = false;
    _shakeVector = engine::Vector3::zero();
    // A stop between a camera's pre-render and post-render must put it back here, because an
    // unregistered shaker gets no post-render call.
    RestoreAll();
    UnregisterStaticCallback(this);
}

// Before delay it returns without changing anything, up to delay + duration it shakes, and from
// then on it stops the shake. With delay 1 and duration 2, time 0.5 does nothing, time 1 starts at
// curve position 1/3, and time 3 stops.
void CameraShake::DoAnimation(float time) {
    const float end = delay + duration;
    if (time >= end) {
        if (_isShaking) StopShake();
        return;
    }
    if (time < delay) return;
    if (!_isShaking) StartShake();
    // The curve spans the delay too, so a delayed shake begins part-way along it.
    const float u = end > 0 ? engine::Mathf::Clamp01(time / end) : 1.0f;
    if (shakesDelay > 0) {
        _delaysTimer += engine::Time::deltaTime();
        if (!(_delaysTimer >= shakesDelay)) return; // keep the previous offset
        // The remainder carries over so the spacing does not drift: with shakesDelay 0.05 and the
        // timer at 0.12, one offset is drawn and 0.02 stays.
        _delaysTimer = std::fmod(_delaysTimer, shakesDelay);
    }
    const float r1 = engine::Random::value();
    const float r2 = engine::Random::value();
    const float r3 = engine::Random::value();
    // One sign serves all three axes, so they flip together. Strength x 2, r1 0.5, curve 0.5 and
    // sign -1 give an x offset of -0.5.
    const float sign = engine::Random::value() > 0.5f ? -1.0f : 1.0f;
    const float c = shakeCurve.Evaluate(u);
    _shakeVector =
        engine::Vector3(r1 * shakeStrength.x, r2 * shakeStrength.y, r3 * shakeStrength.z) * (sign * c);
}

void CameraShake::OnPreRenderCamera(engine::Camera& camera) {
    if (!_isShaking) return;
    PreRenderPosition* saved = Find(camera);
    if (!saved) return;
    engine::Transform& t = camera.transform();
    // Taken before the move. With several shakers on one camera, a later one saves the place the
    // earlier ones have already shifted.
    saved->position = t.localPosition();
    saved->saved = true;
    switch (shakeSpace) {
    case ShakeSpace::World:
        t.SetPosition(t.position() + _shakeVector);
        break;
    case ShakeSpace::Screen:
        // Along the camera's own right, up and forward axes.
        t.SetPosition(t.position() + t.rotation() * _shakeVector);
        break;
    }
}

void CameraShake::OnPostRenderCamera(engine::Camera& camera) {
    // Only what this draw moved goes back: a stale save would snap a camera to an old place.
    PreRenderPosition* saved = Find(camera);
    if (!saved || !saved->saved) return;
    camera.transform().SetLocalPosition(saved->position);
    saved->saved = false;
}

// Covers every camera with a pending save, and clearing the flag keeps a later post-render from
// restoring it again.
void CameraShake::RestoreAll() {
    for (PreRenderPosition& p : _camerasPreRenderPosition)
        if (p.saved && p.camera) {
            p.camera->transform().SetLocalPosition(p.position);
            p.saved = false;
        }
}

// The render handlers do not check whether a shaker is enabled, so a disabled one has to leave the
// list here or it would keep moving cameras.
void CameraShake::OnDisable() {
    if (_isShaking) StopShake();
}

void CameraShake::RegisterStaticCallback(CameraShake* cameraShake) {
    if (!cameraShake) return;
    _sCameraShakes.emplace_back(cameraShake);
    // The handlers go in once for all shakers; a second pair would run each shaker twice per draw.
    if (!_sCallbackRegistered) {
        engine::Camera::onPreRender.Add(&CameraShake::HandlePreRender);
        engine::Camera::onPostRender.Add(&CameraShake::HandlePostRender);
        _sCallbackRegistered = true;
    }
}

// Entries whose shaker is gone are dropped as well; otherwise the list might never become empty,
// and the handlers come off only when it does.
void CameraShake::UnregisterStaticCallback(CameraShake* cameraShake) {
    auto& list = _sCameraShakes;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const auto& s) { return !s || s.Get() == cameraShake; }),
        list.end());
    if (_sCallbackRegistered && list.empty()) {
        engine::Camera::onPreRender.Remove(&CameraShake::HandlePreRender);
        engine::Camera::onPostRender.Remove(&CameraShake::HandlePostRender);
        _sCallbackRegistered = false;
    }
}

void CameraShake::HandlePreRender(engine::Camera& camera) {
    // Index loops: a handler may stop a shaker and shrink the list.
    for (size_t i = 0; i < _sCameraShakes.size(); ++i)
        if (CameraShake* s = _sCameraShakes[i].Get()) s->OnPreRenderCamera(camera);
}

// The index is unsigned, so it is tested before the decrement; the size check inside covers a list
// that shrank during a call.
void CameraShake::HandlePostRender(engine::Camera& camera) {
    // Reverse order: stacked offsets come off last in, first out.
    for (size_t i = _sCameraShakes.size(); i-- > 0;)
        if (i < _sCameraShakes.size())
            if (CameraShake* s = _sCameraShakes[i].Get()) s->OnPostRenderCamera(camera);
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::CameraShake::ShakeSpace);

ENGINE_REFLECT(Vantoro::CameraShake) {
    using Vantoro::CameraShake;
    type.Field("shakeEnabled", &CameraShake::shakeEnabled);
    type.Field("useMainCamera", &CameraShake::useMainCamera);
    type.Field("cameras", &CameraShake::cameras);
    type.Field("delay", &CameraShake::delay);
    type.Field("duration", &CameraShake::duration);
    type.Field("shakeSpace", &CameraShake::shakeSpace);
    type.Field("shakeStrength", &CameraShake::shakeStrength);
    type.Field("shakeCurve", &CameraShake::shakeCurve);
    type.Field("shakesDelay", &CameraShake::shakesDelay);
    type.Operation("FetchCameras", &CameraShake::FetchCameras);
    type.Operation("StartShake", &CameraShake::StartShake);
    type.Operation("StopShake", &CameraShake::StopShake);
    type.Operation("DoAnimation", &CameraShake::DoAnimation);
}
