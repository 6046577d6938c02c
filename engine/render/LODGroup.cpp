/*
 * Shows at most one of the children that have a distance band, chosen by how far the main camera
 * is from the object. Each update touches only children whose state differs from the wanted one.
 */
#include "engine/render/LODGroup.h"

#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {

int LODGroup::LevelFor(float distance) const {
    // The first bound above the distance wins, so bounds must ascend: with {10, 30}, a distance of
    // 10 gives level 1.
    for (size_t i = 0; i < distances.size(); ++i)
        if (distance < distances[i]) return static_cast<int>(i);
    return -1;
}

void LODGroup::OnUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const int level = LevelFor(Vector3::Distance(cam->transform().position(), transform().position()));
    const auto& children = transform().children();
    for (size_t i = 0; i < children.size() && i < distances.size(); ++i) {
        SceneObject& child = children[i]->sceneObject();
        // Level -1 equals no index, so beyond the last band all these children are hidden.
        const bool show = static_cast<int>(i) == level;
        if (child.IsActiveSelf() != show) child.SetActive(show);
    }
}

void LODGroup::OnDisable() {
    const auto& children = transform().children();
    for (size_t i = 0; i < children.size() && i < distances.size(); ++i)
        if (!children[i]->sceneObject().IsActiveSelf()) children[i]->sceneObject().SetActive(true);
}

} // namespace engine

ENGINE_REFLECT(engine::LODGroup) {
    type.Field("distances", &engine::LODGroup::distances);
}
