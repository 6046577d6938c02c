#pragma once

#include "engine/scene/Component.h"

namespace TopDownShootBall {

/// Scrolls the level along its own forward axis at the match's speed while the player can move.
class LevelMover : public engine::Component {
public:
    void OnUpdate() override;
};

} // namespace TopDownShootBall
