#include "game/presentation/DisableAfterActivation.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

void DisableAfterActivation::OnEnable() {
    StartRoutine(Countdown());
}

engine::Routine DisableAfterActivation::Countdown() {
    // The counter must fall below zero, so even a time of 0 waits for one frame.
    float counter = timeToDisable;
    while (counter >= 0) {
        counter -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    sceneObject().SetActive(false);
}

ENGINE_REFLECT(DisableAfterActivation) {
    type.Field("timeToDisable", &DisableAfterActivation::timeToDisable);
}
