#include "engine/animation/SlopeFootPlacement.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Reflect.h"

#include <cmath>

namespace engine {

void SlopeFootPlacement::OnAnimatorIK(int layer) {
    Animator* animator = GetComponent<Animator>();
    if (layer != 0 || !animator || !ground || !animator->IsHuman()) return;
    const Vector3 normal = ground->up();
    const Vector3 origin = ground->position();
    if (std::fabs(normal.y) < 0.1f) return; // a wall, not a slope
    // The ground straight below (or above) a point, and how far the ankle must move to sit on it.
    auto groundUnder = [&](Vector3 p) {
        float y = origin.y - (normal.x * (p.x - origin.x) + normal.z * (p.z - origin.z)) / normal.y;
        return Vector3(p.x, y, p.z);
    };
    const AvatarIKGoal feet[] = {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot};
    Vector3 goals[2];
    float drop = 0;
    for (int i = 0; i < 2; ++i) {
        Vector3 animated = animator->GetIKPosition(feet[i]);
        goals[i] = groundUnder(animated) + normal * footHeight;
        // The animated ankle sits footHeight above the object's own floor; a foot that has to go
        // lower than the leg reaches pulls the body down.
        float below = (transform().position().y + footHeight) - goals[i].y;
        drop = below > drop ? below : drop;
    }
    if (lowerHips && drop > 0)
        if (Transform* hips = animator->GetBoneTransform(HumanBodyBones::Hips))
            hips->SetPosition(hips->position() - Vector3(0, drop * weight, 0));
    const Vector3 forward = Vector3::ProjectOnPlane(transform().forward(), normal).Normalized();
    for (int i = 0; i < 2; ++i) {
        animator->SetIKPosition(feet[i], goals[i]);
        animator->SetIKPositionWeight(feet[i], weight);
        animator->SetIKRotation(feet[i], Quaternion::LookRotation(forward, normal));
        animator->SetIKRotationWeight(feet[i], weight);
    }
}

} // namespace engine

ENGINE_REFLECT(engine::SlopeFootPlacement) {
    using S = engine::SlopeFootPlacement;
    type.Field("ground", &S::ground);
    type.Field("footHeight", &S::footHeight);
    type.Field("weight", &S::weight);
    type.Field("lowerHips", &S::lowerHips);
}
