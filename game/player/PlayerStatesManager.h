#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace Vantoro {

class PlayerMovement;
class NpcBallCatcher;
class BallHolder;
class PlayerCollisionDetector;

/// Gives a footballer his role whenever the ball changes owner: the owner becomes the carrier, the
/// others pass receivers a second later, and a carrier who lost the ball is removed.
class PlayerStatesManager : public engine::Component {
public:
    /// Shown when this footballer becomes the carrier.
    std::vector<engine::Ref<engine::SceneObject>> onBecomingPlayerActivatedObjects;

    /// Receiver control on, carrier control off, tagged "NPC".
    void MakeNpc();
    /// Carrier control and hit sensor on, receiver control off, tagged "Player".
    void MakePlayer();
    /// Runs on every footballer for every change of the ball's owner.
    void BallOwnerChanged(engine::Transform* owner);
    void ActivatePlayerObjects();

    bool HasPossessedBall() const { return _hasPossessedBall; }
    bool WasNpc() const { return _wasNpc; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<PlayerMovement> _playerMovement;
    engine::Ref<NpcBallCatcher> _npcBallCatcher;
    engine::Ref<BallHolder> _ballHolder;
    engine::Ref<PlayerCollisionDetector> _playerCollisionDetector;
    bool _hasPossessedBall = false;
    bool _wasNpc = false;
};

} // namespace Vantoro
