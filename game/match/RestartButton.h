#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// The retry and next-level button: reloads the start scene, which runs the league again.
class RestartButton : public engine::Component {
public:
    void Restart();
};

} // namespace Vantoro
