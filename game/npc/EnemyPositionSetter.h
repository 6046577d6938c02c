#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace Vantoro {

/// Puts each enemy of the level on a spawn point of its own, chosen at random.
class EnemyPositionSetter : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> positions;
    std::vector<engine::Ref<engine::Transform>> enemies;

    void SetEnemyPosition(engine::Transform* enemy);

    void OnStart() override;
};

} // namespace Vantoro
