/*
 * Deals out spawn points at start: each live entry in enemies is moved to a random entry of
 * positions, which is then used up. The positions list therefore shrinks as the component works.
 */
#include "game/npc/EnemyPositionSetter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace Vantoro {

void EnemyPositionSetter::OnStart() {
    for (auto& enemy : enemies)
        if (enemy) SetEnemyPosition(enemy.Get());
}

void EnemyPositionSetter::SetEnemyPosition(engine::Transform* enemy) {
    // Dead references go first, so the emptiness test and the random draw count usable points
    // only.
    std::erase_if(positions, [](const engine::Ref<engine::Transform>& p) { return !p; });
    if (positions.empty()) {
        // Too few spawn points for the scene's enemies: the rest keep their authored places.
        engine::Log::Warningf("EnemyPositionSetter on \"{}\": no spawn point left for \"{}\"",
                              sceneObject().name(), enemy->sceneObject().name());
        return;
    }
    const int i = engine::Random::Range(0, static_cast<int>(positions.size()));
    enemy->SetPosition(positions[static_cast<size_t>(i)]->position());
    // Removing the point keeps the next enemy off it.
    positions.erase(positions.begin() + i);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::EnemyPositionSetter) {
    type.Field("positions", &Vantoro::EnemyPositionSetter::positions);
    type.Field("enemies", &Vantoro::EnemyPositionSetter::enemies);
}
