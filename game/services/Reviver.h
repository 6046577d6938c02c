#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <string>

namespace Vantoro {

class GameManager;

/// Remembers where a lost run ended and with how many coins, and after the reload that a watched
/// revive ad asks for puts the player back a little behind that place, with the way ahead cleared.
/// The static state lives across reloads of the start scene.
class Reviver : public engine::Component {
public:
    static bool ReviveOnLoad() { return _reviveOnLoad; }
    static void SetReviveOnLoad(bool value) { _reviveOnLoad = value; }
    static engine::Vector3 RevivePosition() { return _revivePosition; }
    static inline int collectedCoins = 0;
    /// Forgets the static state (tests start as a new process would).
    static void ResetStatics();
    /// The static state, as a reload of the start scene keeps it (tests carry it over a fresh world).
    struct Kept {
        bool reviveOnLoad = false;
        engine::Vector3 revivePosition{};
        int collectedCoins = 0;
    };
    static Kept Keep() { return {_reviveOnLoad, _revivePosition, collectedCoins}; }
    static void Restore(const Kept& k) {
        _reviveOnLoad = k.reviveOnLoad;
        _revivePosition = k.revivePosition;
        collectedCoins = k.collectedCoins;
    }

    float ObstacleClearDistance = 1.0f;
    float npcClearDistance = 5.0f;
    float EnemyClearDistance = 40.0f;
    float posteriorAmount = 3.0f;
    std::string playerTag = "Player";
    std::string allyTag = "NPC";
    std::string enemyTag = "Enemy";
    std::string obstacleTag = "Obstacle";
    std::string shotballTag = "ShotBall";

    void Handle_OnGameOver();
    void Handle_OnBallChangeOwner(engine::Transform* owner);
    void Handle_LevelEnded();
    void Handle_SceneLoadedAsync();
    void RevivePlayer();

    void OnStart() override;
    void OnDestroy() override;

private:
    static inline bool _reviveOnLoad = false;
    static inline engine::Vector3 _revivePosition{};
    engine::Ref<engine::SceneObject> _playerObj;
    engine::Ref<GameManager> _gameManager;
};

} // namespace Vantoro
