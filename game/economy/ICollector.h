#pragma once

#include "game/economy/ICollectable.h"

namespace Vantoro {

/// Something that picks up collectables.
class ICollector {
public:
    virtual ~ICollector() = default;
    virtual void OnCollect(ICollectable& collectee) = 0;
};

} // namespace Vantoro
