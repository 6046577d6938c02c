/*
 * Keeps the smallest ground distance seen between the player's collider and the obstacles,
 * defenders and keeper. Measure gathers the targets once, on the first call that finds a player
 * with a body, then compares bounding boxes on the x-z plane. The record only ever shrinks while
 * measuring, and the kind of the target that set it is stored with it.
 */
#include "game/devtools/CloseCalls.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/npc/EnemyAI.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/player/PlayerMovement.h"

#include <algorithm>
#include <cmath>

namespace Vantoro {

const char* CloseCalls::Name(Kind kind) {
    switch (kind) {
    case Kind::Obstacle:
        return "obstacle";
    case Kind::Defender:
        return "defender";
    case Kind::Keeper:
        return "keeper";
    case Kind::None:
        break;
    }
    return "none";
}

float CloseCalls::GroundGap(float aMinX, float aMaxX, float aMinZ, float aMaxZ, float bMinX, float bMaxX,
                            float bMinZ, float bMaxZ) {
    // Each axis gives the space between the boxes, or 0 where they overlap; height is ignored.
    // Gaps of 3 along x and 4 along z give 5.
    const float dx = std::max({0.0f, bMinX - aMaxX, aMinX - bMaxX});
    const float dz = std::max({0.0f, bMinZ - aMaxZ, aMinZ - bMaxZ});
    return std::hypot(dx, dz);
}

// Obstacles' triggers are left out, while defenders' colliders are chosen by the Enemy tag and the
// keeper's are all taken from his root.
void CloseCalls::Collect() {
    // Props, defenders and the keeper are all placed by the level: found once, when it has loaded.
    for (engine::SceneObject* o : engine::World::Get().FindObjectsWithTag("Obstacle"))
        for (engine::Collider* c : o->GetComponents<engine::Collider>())
            if (!c->isTrigger) _targets.push_back({c, Kind::Obstacle});
    for (EnemyAI* enemy : engine::FindObjectsOfType<EnemyAI>(true))
        for (engine::Collider* c : enemy->sceneObject().GetComponentsInChildren<engine::Collider>(true))
            if (c->sceneObject().CompareTag("Enemy")) _targets.push_back({c, Kind::Defender});
    // The keeper's body is the capsule on his root; his hands' and chest's catch volumes are below it.
    if (auto* keeper = GoalKeeper::GoalKeeperStateMachine::Instance())
        for (engine::Collider* c : keeper->sceneObject().GetComponents<engine::Collider>())
            _targets.push_back({c, Kind::Keeper});
    // Set even when nothing was found, so objects that appear later are not picked up.
    _collected = true;
}

void CloseCalls::Measure() {
    engine::SceneObject* player = engine::World::Get().FindWithTag("Player");
    if (!player || !player->GetComponent<PlayerMovement>()) return;
    auto* body = player->GetComponent<engine::Collider>();
    if (!body) return;
    if (!_collected) Collect();
    const engine::Bounds a = body->bounds();
    for (const Target& t : _targets) {
        engine::Collider* c = t.collider.Get();
        // Targets may have vanished or been switched off since they were collected; they are
        // passed over but stay listed, so one switched on again counts.
        if (!c || c->IsDestroying() || !c->IsEnabled() || !c->sceneObject().IsActiveInHierarchy()) continue;
        const engine::Bounds b = c->bounds();
        const float gap =
            GroundGap(a.min().x, a.max().x, a.min().z, a.max().z, b.min().x, b.max().x, b.min().z, b.max().z);
        // A negative _closest means nothing has been measured yet, so the first gap is taken. On a
        // tie the earlier target's kind stays.
        if (_closest < 0 || gap < _closest) {
            _closest = gap;
            _kind = t.kind;
        }
    }
}

} // namespace Vantoro
