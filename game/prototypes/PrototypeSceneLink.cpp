#include "game/prototypes/PrototypeSceneLink.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"

namespace Vantoro {

void PrototypeSceneLink::Load() {
    if (!engine::SceneManager::Exists(sceneName)) {
        engine::Log::Errorf("PrototypeSceneLink: there is no scene \"{}\"", sceneName);
        return;
    }
    engine::Log::Infof("Opening scene \"{}\"", sceneName);
    // A mode left with time slowed or frozen must not hand that on.
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(sceneName);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::PrototypeSceneLink) {
    type.Field("sceneName", &Vantoro::PrototypeSceneLink::sceneName);
    type.Operation("Load", &Vantoro::PrototypeSceneLink::Load);
}
