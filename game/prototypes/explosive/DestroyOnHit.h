#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace ExplosiveShootBall {

/// A clean-up volume: whatever enters it goes, except objects with one of the excluded tags.
class DestroyOnHit : public engine::Component {
public:
    std::vector<std::string> excludedTags;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace ExplosiveShootBall
