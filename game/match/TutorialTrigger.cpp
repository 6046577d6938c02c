/*
 * Turns the player's entry into a trigger volume into a state request to the TutorialManager. The
 * manager is looked up on creation and, if that found nothing, again on entry; without one the
 * volume logs a warning and does nothing.
 */
#include "game/match/TutorialTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/match/TutorialManager.h"

namespace Vantoro {

void TutorialTrigger::OnCreate() {
    _tutorialManager = engine::FindObjectOfType<TutorialManager>(true);
}

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    // The manager may come later in the same scene than this volume.
    if (!_tutorialManager) _tutorialManager = engine::FindObjectOfType<TutorialManager>(true);
    auto* manager = _tutorialManager.Get();
    if (!manager) {
        engine::Log::Warning("TutorialTrigger '" + sceneObject().name() +
                             "': no TutorialManager in the scene");
        return;
    }
    // Inactive overrides the configured hint: a volume set to Pass but Inactive sends None.
    // Entering the same volume twice is harmless, since the manager ignores a request for its
    // current state.
    manager->SetTutorialState(activeState == ActiveState::Inactive ? TutorialState::None : tutorialState);
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::TutorialTrigger::ActiveState);

ENGINE_REFLECT(Vantoro::TutorialTrigger) {
    using Vantoro::TutorialTrigger;
    type.Field("tutorialState", &TutorialTrigger::tutorialState);
    type.Field("activeState", &TutorialTrigger::activeState);
}
