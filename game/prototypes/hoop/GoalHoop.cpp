/*
 * Builds the rim at start from sphere colliders spaced evenly on a horizontal circle, all added to
 * the hoop's own object.
 */
#include "game/prototypes/hoop/GoalHoop.h"

#include "engine/core/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

void GoalHoop::OnStart() {
    for (int i = 0; i < rimSpheres; ++i) {
        // Twelve steps of 30 degrees close the circle, so this angle and rimSpheres must change
        // together. Sphere 0 sits at z = 1.109 + 1.046 = 2.155.
        const float theta = static_cast<float>(i) * 30.0f * engine::Mathf::Deg2Rad;
        auto* sphere = sceneObject().AddComponent<engine::SphereCollider>();
        sphere->center = {0.088f + rimRadius * std::sin(theta), rimHeight,
                          1.109f + rimRadius * std::cos(theta)};
        sphere->radius = sphereRadius;
    }
}

ENGINE_REFLECT(GoalHoop) {}
