/*
 * Finds or creates a spin bone below the object, describes a patched ball as one mesh sized from
 * the radius, and dresses the bone with it unless visuals are off or the bone already wears it.
 */
#include "engine/animation/BallRig.h"

#include "engine/animation/RigVisuals.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace engine {

void BallRig::OnCreate() {
    Build();
}

void BallRig::Build() {
    Transform* spin = transform().Find(SpinBoneName);
    if (!spin) {
        SceneObject* o = World::Get().CreateObject(SpinBoneName, sceneObject().scene(), false);
        o->SetLayer(sceneObject().layer());
        o->transform().SetParent(&transform(), false);
        spin = &o->transform();
    }
    const float d = radius * 2;
    _mesh = {SpinBoneName, "Ball Mesh", {color, patchColor}, {}};
    _mesh.pieces.push_back({PrimitiveShape::Sphere, {}, Quaternion::identity(), {d, d, d}, 0});
    // Six patches on the axes: enough to see the spin from any side.
    const Vector3 axes[] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                            Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (int i = 0; i < 6; ++i) {
        // The up vector must not be parallel to the facing axis, so the two x axes use y and the
        // other four use x.
        Vector3 up = i < 2 ? Vector3::up() : Vector3::right();
        // Each patch is flattened along its axis and reaches from 0.66 to 1.06 of the radius, so
        // only a shallow cap shows above the ball.
        _mesh.pieces.push_back({PrimitiveShape::Sphere, axes[i] * (radius * 0.86f),
                                Quaternion::LookRotation(axes[i], up),
                                Vector3(d * 0.36f, d * 0.36f, d * 0.2f), 1});
    }
    if (visuals && !spin->Find(_mesh.name)) RigVisuals::Add(*spin, _mesh);
}

} // namespace engine

ENGINE_REFLECT(engine::BallRig) {
    using engine::BallRig;
    type.Field("radius", &BallRig::radius);
    type.Field("color", &BallRig::color);
    type.Field("patchColor", &BallRig::patchColor);
    type.Field("visuals", &BallRig::visuals);
}
