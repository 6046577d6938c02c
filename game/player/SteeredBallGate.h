#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Vantoro {

/// A volume across the pitch that starts or ends a stretch where the ball itself is the player.
/// Opening: the carrier who runs in lets the ball go; the footballers stand, and the ball rises to
/// its flight height and flies on down the run, steered sideways through the rings. Closing: the
/// steered ball that flies in counts as a shot from then on, so the goal takes it (and the keeper can
/// hold it); one that has not gone in `missTime` seconds later went wide or was held, and the run is
/// lost (a steered ball has no no-owner countdown that would end it).
class SteeredBallGate : public engine::Component {
public:
    bool opens = true;
    /// Height the released ball climbs to (world y), and how fast (units per second).
    float flightHeight = 1.0f;
    float climbSpeed = 4.0f;
    /// Seconds after the closing gate within which the goal must come.
    float missTime = 2.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Transform> _climbing;
    float _missIn = -1; // counting down after the closing gate
};

} // namespace Vantoro
