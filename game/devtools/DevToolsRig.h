#pragma once

#include "engine/app/Options.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Scene;
}

/// The developer tools the command line switches on (--devtools): a free-fly camera drawn over the
/// scene's own cameras and the frame counter, kept across scene loads. Whenever another scene becomes
/// active, the camera starts again from that scene's main camera.
class DevToolsRig : public engine::Component {
public:
    /// The template the rig is made from.
    static constexpr const char* TemplatePath = "templates/Developer Tools.template.json";

    /// Makes the rig (once) when `options` ask for the developer tools.
    static void Install(const engine::Options& options);
    /// Makes the rig now, kept across scene loads; null (logged) when its template cannot be made.
    static engine::SceneObject* Create();

    void OnUpdate() override;

private:
    engine::Scene* _scene = nullptr;
    std::string _sceneName;
};
