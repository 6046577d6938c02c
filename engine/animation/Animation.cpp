/*
 * Moves one clip's time on by each frame's delta and writes the sampled curve values onto
 * transforms. Play resets the time and applies the first pose; OnUpdate then advances the time,
 * wraps or ends it, and calls Apply, which looks up every curve's bone again through Target.
 */
#include "engine/animation/Animation.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace engine {

void Animation::OnStart() {
    if (playAutomatically && clip) Play(clip);
}

void Animation::Play(std::shared_ptr<AnimationClip> c) {
    _current = std::move(c);
    _time = 0;
    _playing = _current != nullptr;
    if (_playing) Apply();
}

void Animation::OnUpdate() {
    if (!_playing || !_current) return;
    _time += Time::deltaTime();
    // A length of zero or less becomes 0, so such a clip ends at its first update.
    const float length = _current->length > 0 ? _current->length : 0;
    if (_time >= length) {
        if (_current->loop && length > 0) {
            // Keeps the overshoot: with a length of 2, time 2.1 carries on from 0.1.
            _time = std::fmod(_time, length);
        } else {
            _time = length;
            _playing = false; // the last pose stays
        }
    }
    Apply();
}

Transform* Animation::Target(const std::string& bone) const {
    if (bone == "." || bone == sceneObject().name()) return &transform();
    return transform().Find(bone);
}

void Animation::Apply() {
    for (const auto& curve : _current->curves) {
        Transform* t = Target(curve.bone);
        if (!t) continue;
        const Vector4 v = curve.Evaluate(_time);
        if (curve.property == AnimationClip::Property::Position)
            t->SetLocalPosition({v.x, v.y, v.z});
        else
            t->SetLocalRotation(Quaternion(v.x, v.y, v.z, v.w));
    }
}

} // namespace engine

ENGINE_REFLECT(engine::Animation) {
    type.Field("clip", &engine::Animation::clip);
    type.Field("playAutomatically", &engine::Animation::playAutomatically);
}
