/*
 * Steers the view through camera priorities alone, without cutting to a camera directly. OnStart
 * collects the tagged intro cameras, raises one at random and subscribes; after that a loaded
 * scene leads to the follow camera and the final shot to the goal camera. Both events end in
 * SwitchCameraState, which rewrites the priorities and records the new state. Subscriptions follow
 * the enabled state of the component once it has started.
 */
#include "game/presentation/VistacamSwitcher.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/match/LevelSystem.h"

#include <stdexcept>

namespace Vantoro {

namespace {
// A null camera is skipped, so callers can pass unassigned cameras and an empty intro choice
// unchecked.
void Write(engine::VirtualCamera* camera, int priority) {
    // SetPriority also makes the write the latest, so a later write wins a tie at the director.
    if (camera) camera->SetPriority(priority);
}
} // namespace

void VistacamSwitcher::OnCreate() {
    _introCameras.clear();
}

void VistacamSwitcher::OnStart() {
    for (engine::SceneObject* o : engine::World::Get().FindObjectsWithTag("IntroCamera"))
        if (auto* camera = o->GetComponent<engine::VirtualCamera>()) _introCameras.emplace_back(camera);
    if (_introCameras.empty()) {
        engine::Log::Warning("VistacamSwitcher: no object tagged IntroCamera carries a virtual camera; "
                             "the menu shows whatever camera the scene makes live");
    } else {
        _activeIntroCameraIndex = engine::Random::Range(0, static_cast<int>(_introCameras.size()));
        // Written directly because _currentState is IntroCamera from construction and
        // SwitchCameraState has no way into that view.
        Write(ChosenIntroCamera(), livePriority);
    }
    _started = true;
    Subscribe();
}

void VistacamSwitcher::OnEnable() {
    // The first subscription waits for start; a switcher enabled again listens again.
    if (_started) Subscribe();
}

void VistacamSwitcher::OnDisable() {
    Unsubscribe();
}

void VistacamSwitcher::Subscribe() {
    // OnStart and OnEnable both lead here; the flag keeps the handlers from being added twice.
    if (_subscribed) return;
    _subscribed = true;
    LevelSystem::SceneLoadedAsync.Add(this, &VistacamSwitcher::SwitchToFollowCamera);
    // Kept so that Unsubscribe removes the handler from the manager it was added to, whatever
    // Instance() returns by then.
    _gameManager = GameManager::Instance();
    if (_gameManager)
        _gameManager->onPlayerHasShotTheFinalShot.Add(this, &VistacamSwitcher::SwitchToGoalCamera);
    else
        engine::Log::Warning(
            "VistacamSwitcher: no GameManager, the final shot will not switch to the goal camera");
}

void VistacamSwitcher::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    LevelSystem::SceneLoadedAsync.Remove(this, &VistacamSwitcher::SwitchToFollowCamera);
    if (_gameManager)
        _gameManager->onPlayerHasShotTheFinalShot.Remove(this, &VistacamSwitcher::SwitchToGoalCamera);
    _gameManager.Reset();
}

engine::VirtualCamera* VistacamSwitcher::ChosenIntroCamera() const {
    // The index is still -1 when no intro camera was found; the null returned then makes Write do
    // nothing.
    if (_activeIntroCameraIndex < 0 || _activeIntroCameraIndex >= static_cast<int>(_introCameras.size()))
        return nullptr;
    return _introCameras[static_cast<size_t>(_activeIntroCameraIndex)].Get();
}

void VistacamSwitcher::SwitchCameraState(CameraState to) {
    // This test comes before the switch, so asking for IntroCamera while it is still current
    // returns quietly; the throw below is reached only once another view has taken over.
    if (to == _currentState) return;
    switch (to) {
    case CameraState::FollowCamera:
        _currentState = to;
        // The goal camera is not lowered in this case. If it was live it still holds 10, and the
        // follow camera takes the view because its 10 was written later.
        Write(followCamera.Get(), livePriority);
        Write(customizationCamera.Get(), standbyPriority);
        Write(ChosenIntroCamera(), standbyPriority);
        return;
    case CameraState::CustomizationCamera:
        _currentState = to;
        Write(followCamera.Get(), standbyPriority);
        Write(ChosenIntroCamera(), standbyPriority);
        Write(customizationCamera.Get(), livePriority);
        return;
    case CameraState::GoalCamera:
        if (!goalCamera)
            if (engine::SceneObject* o = engine::World::Get().FindWithTag("GoalCamera"))
                goalCamera = o->GetComponent<engine::VirtualCamera>();
        if (!goalCamera) {
            engine::Log::Error(
                "VistacamSwitcher: no goal camera (nothing tagged GoalCamera carries a virtual "
                "camera); the view stays as it is");
            return;
        }
        // Set only after the lookup has succeeded. A failed switch leaves the old state, so the
        // next request for the goal camera searches again instead of being dropped as a repeat.
        _currentState = to;
        Write(followCamera.Get(), standbyPriority);
        Write(ChosenIntroCamera(), standbyPriority);
        Write(goalCamera.Get(), livePriority);
        Write(customizationCamera.Get(), standbyPriority);
        return;
    case CameraState::IntroCamera:
        break;
    }
    // The intro view is only entered at construction and start.
    throw std::out_of_range("to");
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::VistacamSwitcher::CameraState);

ENGINE_REFLECT(Vantoro::VistacamSwitcher) {
    using Vantoro::VistacamSwitcher;
    type.Field("followCamera", &VistacamSwitcher::followCamera);
    type.Field("customizationCamera", &VistacamSwitcher::customizationCamera);
    type.Field("goalCamera", &VistacamSwitcher::goalCamera);
    type.Operation("SwitchCameraState", &VistacamSwitcher::SwitchCameraState);
    type.Operation("SwitchToFollowCamera", &VistacamSwitcher::SwitchToFollowCamera);
    type.Operation("SwitchToCustomizationCamera", &VistacamSwitcher::SwitchToCustomizationCamera);
    type.Operation("SwitchToGoalCamera", &VistacamSwitcher::SwitchToGoalCamera);
}
