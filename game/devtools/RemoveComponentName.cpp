/*
 * Registers by name an operation that destroys a model's level-of-detail groups at once and leaves
 * the objects that carried them in place.
 */
#include "game/devtools/RemoveComponentName.h"

#include "engine/render/LODGroup.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

void RemoveComponentName::RemoveComponents() {
    for (engine::LODGroup* group : sceneObject().GetComponentsInChildren<engine::LODGroup>(true))
        engine::DestroyImmediate(group);
}

ENGINE_REFLECT(RemoveComponentName) {
    type.Operation("RemoveComponents", &RemoveComponentName::RemoveComponents);
}
