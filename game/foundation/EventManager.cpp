/*
 * Keeps the component's scene object alive across scene loads and empties the shared listener
 * table on request.
 */
#include "game/foundation/EventManager.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace CommonUI {

void EventManager::OnCreate() {
    engine::DontDestroyOnLoad(&sceneObject());
}

void EventManager::RemoveAllEvents() {
    _eventDict = Dict();
}

} // namespace CommonUI

ENGINE_REFLECT(CommonUI::EventManager) {}
