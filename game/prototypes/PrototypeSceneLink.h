#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Vantoro {

/// A button's way into (or back out of) a prototype mode: loads the named scene.
class PrototypeSceneLink : public engine::Component {
public:
    std::string sceneName;

    void Load();
};

} // namespace Vantoro
