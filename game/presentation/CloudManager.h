#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <vector>

namespace Vantoro {

/// Puts clouds from a few templates on randomly chosen marker positions over the stadium, once
/// per scene load, and removes the markers that got none.
class CloudManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> cloudPositions;
    std::vector<std::shared_ptr<engine::Template>> cloudTemplates;
    int numberOfClouds = 6;
    bool cleanUpEmptyPositions = true;

    void OnStart() override;
};

} // namespace Vantoro
