#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// A trigger across the pitch that caps how far forward the carrier may run.
class ZConstraint : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Vantoro
