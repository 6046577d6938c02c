#pragma once

#include "engine/scene/Component.h"
#include "game/economy/ICollector.h"

#include <string>
#include <vector>

namespace Vantoro {

/// Picks up whatever enters its trigger volume carrying one of its tags, in the order listed. The
/// pick-up itself guards against being counted twice (several colliders may enter in one step).
class Collector : public engine::Component, public ICollector {
public:
    std::vector<std::string> collectibleTags;

    void OnCollect(ICollectable& collectee) override;
    void OnTriggerEnter(engine::Collider& other) override;
};

/// A pick-up that simply vanishes when collected.
class Collectible : public engine::Component, public ICollectable {
public:
    void OnCollected() override;
};

} // namespace Vantoro
