#pragma once

#include "engine/scene/Component.h"

/// Strips a model of its level-of-detail groups (so every part of it stays drawn).
class RemoveComponentName : public engine::Component {
public:
    /// Destroys at once every LODGroup on this object and all its descendants, inactive ones included.
    void RemoveComponents();
};
