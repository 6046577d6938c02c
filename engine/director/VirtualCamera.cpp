/*
 * Moves camera objects after their targets and works out the pose to show, which is kept apart
 * from the object's own. UpdateState has Place write the damped position and rotation to the
 * transform, then copies that pose and adds noise to the copy, so shake does not feed into the
 * next frame's damping. Enabling, SetPriority and NotePriority all draw stamps from the same world
 * counter, which makes them comparable between cameras.
 */
#include "engine/director/VirtualCamera.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// Fraction of the way to the target covered in `dt` when `damping` seconds leave 1% behind.
float DampFraction(float damping, float dt) {
    // Also keeps the division below away from zero.
    if (damping <= 1e-4f) return 1.0f;
    constexpr float kLn100 = 4.60517f;
    // With damping 1, a step of 0.5 s gives 0.9; two such steps leave 0.1 * 0.1 = 1%, the same as
    // one step of 1 s, so the frame rate does not change the catch-up time.
    return 1.0f - std::exp(-kLn100 * dt / damping);
}

/// Perlin noise of one axis: distinct rows of the noise field keep the axes from moving together.
float Wave(float t, float frequency, int axis) {
    return stb_perlin_noise3(t * frequency, 11.37f * static_cast<float>(axis + 1), 0.5f, 0, 0, 0);
}
} // namespace

void VirtualCamera::SetPriority(int value) {
    priority = value;
    // Noted here as well, so the next NotePriority does not take a second stamp for the same
    // change.
    _notedPriority = value;
    _stamp = World::Get().NextEnableStamp();
}

void VirtualCamera::NotePriority() {
    if (priority == _notedPriority) return;
    _notedPriority = priority;
    _stamp = World::Get().NextEnableStamp();
}

void VirtualCamera::SnapToTargets() {
    Place(0, true);
}

bool VirtualCamera::AimPoint(Vector3& point) const {
    Transform* target = lookAt.Get();
    if (!target) return false;
    point = target->position() + lookAtOffset;
    return true;
}

void VirtualCamera::Place(float dt, bool snap) {
    Transform& t = transform();
    if (Transform* target = follow.Get()) {
        Vector3 offset =
            followSpace == FollowSpace::Target ? target->rotation() * followOffset : followOffset;
        Vector3 wanted = target->position() + offset;
        Vector3 p = t.position();
        if (!snap)
            for (int a = 0; a < 3; ++a)
                p[a] += (wanted[a] - p[a]) * DampFraction(followDamping[a], dt);
        else
            p = wanted;
        // Written before the look-at part, which measures its direction from the new position.
        t.SetPosition(p);
    }
    if (Transform* target = lookAt.Get()) {
        Vector3 aim = target->position() + lookAtOffset - t.position();
        // A target within 0.00001 units gives no usable direction, so the rotation stays as it is.
        if (aim.SqrMagnitude() > 1e-10f) {
            Quaternion wanted = Quaternion::LookRotation(aim);
            t.SetRotation(snap ? wanted
                               : Quaternion::Slerp(t.rotation(), wanted, DampFraction(lookAtDamping, dt)));
        }
    }
}

void VirtualCamera::UpdateState(float dt) {
    Place(dt, _needsSnap);
    _needsSnap = false;
    _statePosition = transform().position();
    _stateRotation = transform().rotation();
    // Noise time stands still meanwhile, so the pattern resumes where it stopped.
    if (noise.amplitudeGain == 0) return;
    // Noise time runs at the frequency gain, so changing the gain changes speed without a jump.
    _noiseTime += dt * noise.frequencyGain;
    const NoiseProfile& p = noise.profile;
    Vector3 shift, turn;
    for (int a = 0; a < 3; ++a) {
        shift[a] = p.positionAmplitude[a] * noise.amplitudeGain * Wave(_noiseTime, p.positionFrequency[a], a);
        turn[a] =
            p.rotationAmplitude[a] * noise.amplitudeGain * Wave(_noiseTime, p.rotationFrequency[a], a + 3);
    }
    // The shift is turned by the rotation before noise is added to it, so it follows the unshaken
    // axes.
    _statePosition += _stateRotation * shift;
    _stateRotation = (_stateRotation * Quaternion::Euler(turn)).Normalized();
}

const std::vector<VirtualCamera*>& VirtualCamera::All() {
    return World::Get().Enabled<VirtualCamera>();
}

void VirtualCamera::OnEnable() {
    World::Get().AddEnabled(this);
    _notedPriority = priority;
    _stamp = World::Get().NextEnableStamp();
    _needsSnap = true;
    // Gives readers a valid pose before the first UpdateState.
    _statePosition = transform().position();
    _stateRotation = transform().rotation();
}

void VirtualCamera::OnDisable() {
    World::Get().RemoveEnabled(this);
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::FollowSpace);

ENGINE_REFLECT(engine::VirtualCamera) {
    using engine::VirtualCamera;
    type.Field("priority", &VirtualCamera::priority);
    type.Field("follow", &VirtualCamera::follow);
    type.Field("followOffset", &VirtualCamera::followOffset);
    type.Field("followSpace", &VirtualCamera::followSpace);
    type.Field("followDamping", &VirtualCamera::followDamping);
    type.Field("lookAt", &VirtualCamera::lookAt);
    type.Field("lookAtOffset", &VirtualCamera::lookAtOffset);
    type.Field("lookAtDamping", &VirtualCamera::lookAtDamping);
    type.Field("fieldOfView", &VirtualCamera::fieldOfView);
    type.Field("noise", &VirtualCamera::noise);
    type.Operation("SetPriority", &VirtualCamera::SetPriority);
    type.Operation("SnapToTargets", &VirtualCamera::SnapToTargets);
}
