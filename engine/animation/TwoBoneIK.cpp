#include "engine/animation/TwoBoneIK.h"

#include "engine/scene/Transform.h"

#include <cmath>

namespace engine {

namespace {
// The part of `v` at right angles to the unit direction `dir`.
Vector3 Perpendicular(Vector3 v, Vector3 dir) {
    return v - dir * Vector3::Dot(v, dir);
}
} // namespace

void TwoBoneIK::Solve(Transform& upper, Transform& mid, Transform& end, Vector3 target, Vector3 defaultBend,
                      Vector3 hintDirection, float hintWeight) {
    const Vector3 a = upper.position();
    const Vector3 b = mid.position();
    const Vector3 c = end.position();
    const float upperLength = (b - a).Magnitude();
    const float lowerLength = (c - b).Magnitude();
    Vector3 toTarget = target - a;
    const float distance = toTarget.Magnitude();
    if (upperLength < 1e-5f || lowerLength < 1e-5f || distance < 1e-5f) return;
    const Vector3 dir = toTarget / distance;

    // The plane of the bend: the pose's own bend when there is one, else the default.
    Vector3 bend = Perpendicular(b - a, dir);
    if (bend.Magnitude() < 1e-3f * upperLength) bend = Perpendicular(defaultBend, dir);
    bend = bend.Normalized();
    if (hintWeight > 0) {
        Vector3 hint = Perpendicular(hintDirection, dir).Normalized();
        if (hint.SqrMagnitude() > 0) bend = Vector3::Lerp(bend, hint, hintWeight).Normalized();
    }
    if (bend.SqrMagnitude() == 0) {
        bend = Perpendicular(Vector3::forward(), dir).Normalized();
        if (bend.SqrMagnitude() == 0) bend = Perpendicular(Vector3::right(), dir).Normalized();
    }

    // Law of cosines for the angle at the upper joint; a goal out of reach straightens the limb.
    const float reach = Mathf::Clamp(distance, std::fabs(upperLength - lowerLength) + 1e-4f,
                                     upperLength + lowerLength - 1e-4f);
    float cosA =
        (upperLength * upperLength + reach * reach - lowerLength * lowerLength) / (2 * upperLength * reach);
    cosA = Mathf::Clamp(cosA, -1.0f, 1.0f);
    const float sinA = std::sqrt(1 - cosA * cosA);
    const Vector3 wantedMid = a + dir * (upperLength * cosA) + bend * (upperLength * sinA);

    upper.SetRotation(Quaternion::FromToRotation(b - a, wantedMid - a) * upper.rotation());
    const Vector3 midNow = mid.position();
    const Vector3 endNow = end.position();
    const Vector3 wantedEnd = a + dir * reach;
    mid.SetRotation(Quaternion::FromToRotation(endNow - midNow, wantedEnd - midNow) * mid.rotation());
}

} // namespace engine
