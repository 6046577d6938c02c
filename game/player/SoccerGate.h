#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// The goal line of a level: the first shot ball through it wins the level.
class SoccerGate : public engine::Component {
public:
    bool IsPlayerGoaled() const { return _isPlayerGoaled; }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool _isPlayerGoaled = false;
};

} // namespace Vantoro
