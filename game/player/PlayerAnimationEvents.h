#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace Vantoro {

/// Receives the events of the footballer's clips on his model: the kick's start and release, the
/// final shot's pauses, the footsteps and the end of the chest bump.
class PlayerAnimationEvents : public engine::Component {
public:
    /// Armed by the kick's start with the ball's kick; the release raises it once and disarms it.
    engine::Event<> OnPlayerHasShotTheBall;

    void OnPlayerHasStartedToShoot();
    void OnPlayerShoot();
    void OnPlayerIsAboutToFinalShoot();
    void OnPlayerHasStartedToFinalShoot();
    void OnPlayerHasFinalShotTheBall() {}
    void OnPlayerStep();
    void ChestBumpFinish() {}

    bool FinalShotHasTakenPlace() const { return _finalShotHasTakenPlace; }

    void OnCreate() override;

    /// Registers the scene-set fields, which stay private to code.
    static void Reflect(engine::TypeBuilder<PlayerAnimationEvents>& type);

private:
    engine::Ref<engine::Animator> _animator;
    bool _finalShotHasTakenPlace = false;
};

} // namespace Vantoro
