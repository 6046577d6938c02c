#pragma once

#include "engine/scene/Component.h"

#include <utility>
#include <vector>

namespace Vantoro {
class PlayerMovement;
}

/// A volume in a level that makes the player ("Player") shoot at once when he enters it: one shot per
/// entry, however many of his colliders cross the boundary.
class ForcedShoot : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // Players inside, with how many of their colliders overlap the volume.
    std::vector<std::pair<engine::Ref<Vantoro::PlayerMovement>, int>> _inside;
};
