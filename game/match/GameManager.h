#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/match/GameStarter.h"
#include "game/match/GameStates.h"

namespace Vantoro {

/// The controller of one match: its flags, the coins and gems of the run, and the hub of every
/// match event. Losing conditions all go through GameConditionHandler, which ends the match once.
class GameManager : public engine::Component {
public:
    float ballConstraint = 6.0f;
    bool isGameOver = false;

    engine::Event<bool> onIsPlayerMovementLock;
    engine::Event<bool> onIsPlayerShootLocked;
    engine::Event<> onBallShot;
    engine::Event<> onBallOutOfPlayZone;
    engine::Event<> onPlayerHitAnEnemy;
    engine::Event<> onPlayerHitAnObstacle;
    engine::Event<> onBallHasNoOwnerForTooLong;
    engine::Event<> onPlayerHasShotTheFinalShot;
    engine::Event<> onPlayerInFinalShootArea;
    engine::Event<> onPlayerHasGoaled;
    engine::Event<> onGameHasStarted;
    engine::Event<> onGameOver;
    engine::Event<> onPlayerRevived;

    bool BallIsPlayer = false;
    bool IsPlayerIsInFinalShootArea = false;
    int MatchCoinAmount = 0;
    int MatchGemAmount = 0;

    static GameManager* Instance() { return _instance.Get(); }
    float BallConstraint() const { return ballConstraint; }
    /// True while the GameStarter taken at creation exists.
    bool GameHasStarted() const { return static_cast<bool>(_gameStarter) && !_gameStarter->IsDestroying(); }
    void SetGameHasStarted(bool value) { _gameHasStarted = value; }

    void StartGame();
    void LockPlayerMovement(bool isLocked);
    void LockPlayerShoot(bool isLocked);
    void BallShot();
    void PlayerIsInFinalShootArea();
    void FinalShot();
    void PlayerGoaled();
    void PlayerRevived(int coins);
    /// The one road by which a match is lost. NotStarted, OnGoing and unknown values are argument
    /// errors (std::out_of_range naming "state").
    void GameConditionHandler(GameStates state);
    /// Whether the touch belongs to the interface (a widget under the pointer, or a menu open).
    bool MouseOverride() const;
    void SetPlayerIsInMenu() { _isInMenu = true; }
    void SetPlayerIsOutOfMenu() { _isInMenu = false; }

    void OnCreate() override;

private:
    static inline engine::Ref<GameManager> _instance;
    bool _isInMenu = false;
    engine::Ref<GameStarter> _gameStarter;
    engine::Ref<WinLoseGameStatesHandler> _winLoseGameStatesHandler;
    bool _gameHasStarted = false;
};

} // namespace Vantoro
