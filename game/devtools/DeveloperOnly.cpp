/*
 * Copies the dev option into a static flag that each component reads once, in OnStart, so Install
 * has to run before those components start.
 */
#include "game/devtools/DeveloperOnly.h"

#include "engine/app/Options.h"
#include "engine/scene/Reflect.h"

namespace Vantoro {

void DeveloperOnly::Install(const engine::Options& options) {
    developerMode = options.dev;
}

void DeveloperOnly::OnStart() {
    if (developerMode) return;
    engine::SceneObject* t = target ? target.Get() : &sceneObject();
    t->SetActive(false);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::DeveloperOnly) {
    type.Field("target", &Vantoro::DeveloperOnly::target);
}
