#pragma once

#include "engine/core/EnumNames.h"
#include "engine/director/VirtualCamera.h"
#include "engine/scene/Component.h"
#include "game/match/GameManager.h"

#include <cstdint>
#include <vector>

namespace Vantoro {

/// Chooses the live view by rewriting virtual-camera priorities: a random intro camera under the
/// menu, the follow camera once a level is loaded, the customisation camera for the skin menu and
/// the goal camera for the final shot. Live cameras get 10, cameras standing by get 1.
class VistacamSwitcher : public engine::Component {
public:
    ENGINE_MEMBER_ENUM(CameraState, FollowCamera = 0, CustomizationCamera = 1, IntroCamera = 2,
                       GoalCamera = 3);

    static constexpr int livePriority = 10;
    static constexpr int standbyPriority = 1;

    engine::Ref<engine::VirtualCamera> followCamera;
    engine::Ref<engine::VirtualCamera> customizationCamera;
    /// May stay empty: the object tagged "GoalCamera" is looked up on the first switch to it.
    engine::Ref<engine::VirtualCamera> goalCamera;

    /// Makes `to` the live view; nothing when it already is. IntroCamera and unknown values are
    /// argument errors (std::out_of_range naming "to") that change nothing. Without a goal camera the
    /// switch to it is logged and left undone, so the current view stays live.
    void SwitchCameraState(CameraState to);
    void SwitchToFollowCamera() { SwitchCameraState(CameraState::FollowCamera); }
    void SwitchToCustomizationCamera() { SwitchCameraState(CameraState::CustomizationCamera); }
    void SwitchToGoalCamera() { SwitchCameraState(CameraState::GoalCamera); }

    CameraState CurrentState() const { return _currentState; }
    const std::vector<engine::Ref<engine::VirtualCamera>>& IntroCameras() const { return _introCameras; }
    /// Index into IntroCameras() of the camera chosen at start; -1 when there was none to choose.
    int ActiveIntroCameraIndex() const { return _activeIntroCameraIndex; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::VirtualCamera* ChosenIntroCamera() const;
    void Subscribe();
    void Unsubscribe();

    CameraState _currentState = CameraState::IntroCamera;
    std::vector<engine::Ref<engine::VirtualCamera>> _introCameras;
    int32_t _activeIntroCameraIndex = -1;
    bool _started = false;
    bool _subscribed = false;
    engine::Ref<GameManager> _gameManager;
};

} // namespace Vantoro
