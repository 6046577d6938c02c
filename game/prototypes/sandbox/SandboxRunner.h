#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

#include "game/player/PlayerAnimationState.h"

namespace Vantoro {
class PlayerMovement;
} // namespace Vantoro

/// Runs the sandbox's footballer down a lane from `start` towards `end`. A forced-shoot area across
/// the lane makes him kick as he enters it: he stops for the kick, stands a moment and starts over.
class SandboxRunner : public engine::Component {
public:
    engine::Vector3 start;
    engine::Vector3 end{0, 0, 10};
    /// Units per second.
    float speed = 4;
    /// Seconds he stands after a kick (or at the lane's end) before he runs again.
    float restTime = 1.5f;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    bool IsRunning() const { return _running; }
    int Kicks() const { return _kicks; }

private:
    void Run();
    void AnimationStateListener(Vantoro::PlayerAnimationState state);

    engine::Ref<Vantoro::PlayerMovement> _movement;
    bool _running = false;
    float _rest = 0;
    int _kicks = 0;
};
