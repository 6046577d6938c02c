/*
 * Turns two ball events into changes of the virtual camera's follow target: a change of owner sets
 * the target to the transform it passes, and a ball out of the play zone clears it. The first
 * subscription waits for start, disabling undoes it, and one flag keeps the adding and removing of
 * handlers paired.
 */
#include "game/presentation/CameraTargetSwitcher.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "game/player/Ball.h"

namespace Vantoro {

void CameraTargetSwitcher::OnCreate() {
    // Looked up once; if it is missing, both handlers still run but change nothing.
    _virtualCamera = GetComponent<engine::VirtualCamera>();
    if (!_virtualCamera)
        engine::Log::Errorf("CameraTargetSwitcher on \"{}\" needs a virtual camera on the same object",
                            sceneObject().name());
}

void CameraTargetSwitcher::OnStart() {
    _started = true;
    Subscribe();
}

void CameraTargetSwitcher::OnEnable() {
    // The first subscription waits for start; a switcher enabled again listens again.
    if (_started) Subscribe();
}

void CameraTargetSwitcher::OnDisable() {
    Unsubscribe();
}

void CameraTargetSwitcher::Subscribe() {
    // Start and enable both lead here; without this guard a second pass would add the handlers
    // twice.
    if (_subscribed) return;
    _subscribed = true;
    Ball::onBallChangeOwner.Add(this, &CameraTargetSwitcher::OnCameraTargetChange);
    // The manager is kept so that Unsubscribe takes the handler off the same object it was added
    // to, whatever Instance() answers by then.
    _gameManager = GameManager::Instance();
    if (_gameManager)
        _gameManager->onBallOutOfPlayZone.Add(this, &CameraTargetSwitcher::DoNotFollowAnything);
    else
        engine::Log::Warning(
            "CameraTargetSwitcher: no GameManager, a lost ball will be followed out of play");
}

void CameraTargetSwitcher::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    Ball::onBallChangeOwner.Remove(this, &CameraTargetSwitcher::OnCameraTargetChange);
    if (_gameManager)
        _gameManager->onBallOutOfPlayZone.Remove(this, &CameraTargetSwitcher::DoNotFollowAnything);
    _gameManager.Reset();
}

void CameraTargetSwitcher::OnCameraTargetChange(engine::Transform* trans) {
    if (_virtualCamera) _virtualCamera->follow = trans;
}

void CameraTargetSwitcher::DoNotFollowAnything() {
    // Without a follow target the virtual camera holds where it is.
    if (_virtualCamera) _virtualCamera->follow.Reset();
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::CameraTargetSwitcher) {
    using Vantoro::CameraTargetSwitcher;
    type.Operation("OnCameraTargetChange", &CameraTargetSwitcher::OnCameraTargetChange);
    type.Operation("DoNotFollowAnything", &CameraTargetSwitcher::DoNotFollowAnything);
}
