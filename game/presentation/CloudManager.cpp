/*
 * Shuffles the markers and the templates once at start, places one cloud per marker while cycling
 * through the templates, then destroys the markers past the cloud count. The shuffle has to come
 * first: placing and clean-up both go by index, so the new order decides which markers are used.
 */
#include "game/presentation/CloudManager.h"

#include "engine/core/Quaternion.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/foundation/ShuffleExtension.h"

namespace Vantoro {

void CloudManager::OnStart() {
    if (cloudPositions.empty() || cloudTemplates.empty()) return;
    CommonUI::ShuffleExtension::Shuffle(cloudPositions);
    CommonUI::ShuffleExtension::Shuffle(cloudTemplates);
    std::size_t k = 0;
    for (int j = 0; j < numberOfClouds; ++j) {
        // Fewer markers than clouds: place what fits and keep every marker.
        if (static_cast<std::size_t>(j) >= cloudPositions.size()) return;
        engine::Transform* marker = cloudPositions[static_cast<std::size_t>(j)].Get();
        const auto& cloud = cloudTemplates[k];
        // Moves on before the null check, so an empty template slot costs one cloud and is not
        // tried again at the next marker. With 3 templates and 6 clouds each slot comes up twice.
        k = (k + 1) % cloudTemplates.size();
        if (!marker || !cloud) continue; // a marker destroyed or a template missing: no cloud there
        engine::Instantiate(*cloud, marker->position(), engine::Quaternion::identity(), marker);
    }
    if (!cleanUpEmptyPositions) return;
    // With 10 markers and 6 clouds, indices 6 to 9 go. A negative count starts at 0, since the
    // cast would turn it into a huge index and no marker would be removed.
    for (std::size_t i = numberOfClouds > 0 ? static_cast<std::size_t>(numberOfClouds) : 0;
         i < cloudPositions.size(); ++i)
        if (auto* marker = cloudPositions[i].Get()) engine::Destroy(&marker->sceneObject());
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::CloudManager) {
    using Vantoro::CloudManager;
    type.Field("cloudPositions", &CloudManager::cloudPositions);
    type.Field("cloudTemplates", &CloudManager::cloudTemplates);
    type.Field("numberOfClouds", &CloudManager::numberOfClouds);
    type.Field("cleanUpEmptyPositions", &CloudManager::cleanUpEmptyPositions);
}
