#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {
struct Options;
}

namespace Vantoro {

/// Keeps developer-only parts of a scene (the "DEV" level and mode picker) out of the shipped game:
/// its target is switched off at start unless the game was started with --dev.
class DeveloperOnly : public engine::Component {
public:
    /// Set from the command line at start; tests that open the picker set it themselves.
    static inline bool developerMode = false;
    static void Install(const engine::Options& options);

    engine::Ref<engine::SceneObject> target;

    void OnStart() override;
};

} // namespace Vantoro
