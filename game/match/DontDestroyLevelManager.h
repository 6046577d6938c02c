#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// The level switcher's index, on an object the scene keeps across scene loads (with DontDestroy).
class DontDestroyLevelManager : public engine::Component {
public:
    int LevelIndex = 0;
};

} // namespace Vantoro
