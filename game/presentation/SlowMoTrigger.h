#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// The entry of the final-shoot area: slows the game and tells the match the carrier is in.
class SlowMoTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Vantoro
