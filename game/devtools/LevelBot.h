#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Vantoro {

class EnemyAI;
class GameManager;
class NpcBallCatcher;
class PlayerMovement;
class Ring;
class TutorialManager;

/// Plays the loaded level through the pointer like a person would: starts the run, aims each
/// pass from the flight model at the next team-mate's line, and shoots at the goal from the
/// final-shoot area. Call Step() at the start of every frame, before the engine runs it.
class LevelBot {
public:
    enum class Outcome { Playing, Won, Lost };

    /// Height at which a pass should cross the receiver's line (his catch volume is at the chest).
    float passHeight = 1.1f;
    /// Height at which the shot should cross the goal line.
    float shotHeight = 1.2f;
    /// The final shot goes this far to the side of the goal's middle, away from the keeper.
    float cornerX = 2.2f;
    /// The steered ball flies at its own height, in the keeper's reach: it goes closer to the post.
    float steeredCornerX = 2.6f;
    /// Height at which a corner shot crosses the goal line: high, over a keeper already down.
    float cornerHeight = 1.8f;
    /// A defender ahead within this many units, and closer sideways than `defenderClearance`, is
    /// steered around.
    float defenderLookAhead = 16;
    float defenderClearance = 2.2f;
    /// Heading (degrees) while steering around a defender.
    float steerYaw = 30;
    /// How far to the side the bot steers round the tutorial level's cone.
    float dodgeOffset = 1.5f;
    /// Game seconds without a result after which the run counts as lost.
    float timeLimit = 120;
    /// A person's finger: every drag move lands up to this many reference pixels to the side of
    /// where the bot means it (0: exact), and each new touch comes this many seconds after the bot
    /// decided on it (0: at once).
    float noisePixels = 0;
    float reactionSeconds = 0;
    void SetSeed(std::uint64_t seed) { _random.seed(static_cast<std::mt19937::result_type>(seed)); }

    LevelBot() = default;
    LevelBot(const LevelBot&) = delete;
    LevelBot& operator=(const LevelBot&) = delete;
    ~LevelBot();

    void Step();
    Outcome outcome() const { return _outcome; }
    /// Why the run ended ("goal", "PlayerHitObstacle", "timeout", ...).
    const std::string& reason() const { return _reason; }
    int passes() const { return _passes; }
    double gameSeconds() const { return _gameSeconds; }

    /// The pointer events the bot made, in the input-script form (frame, pointer, x, y).
    struct PointerEvent {
        long frame;
        const char* pointer;
        float x, y;
    };
    const std::vector<PointerEvent>& events() const { return _events; }

    /// The forward launch speed that brings a ball launched with upward speed `vy` from height
    /// `fromY` down to `toY` after `distance` units, or a negative value when it cannot.
    static float ForwardSpeedFor(float distance, float vy, float fromY, float toY);

private:
    enum class Phase { WaitLevel, Start, Released, Aim, Drag, Kicked };

    void Watch();
    void LiftFinger();
    void Press(float x, float y);
    void Move(float x, float y);
    void Release(float x, float y);
    bool ChooseTarget(PlayerMovement& carrier, float& dragPixels);
    // Opponents: the corner away from the keeper, the way round a defender.
    float GoalAimX(float goalX) const;
    float SteerAround(const PlayerMovement& carrier);
    void Steer(const PlayerMovement& carrier, float yaw);
    static float PixelsForYaw(const PlayerMovement& carrier, float yaw);
    // The steered ball: through the next ring ahead, then at the goal's far corner.
    bool SteerBall();
    float Wobble();
    bool Reacting();
    bool FollowTutorial(PlayerMovement& carrier);
    bool TutorialAsksForPass();
    TutorialManager* Tutorial();

    Outcome _outcome = Outcome::Playing;
    std::string _reason;
    Phase _phase = Phase::WaitLevel;
    enum class Dodge { Waiting, Steer, Out, Straighten, Done };
    Dodge _dodge = Dodge::Waiting;
    int _wait = 0;
    int _passes = 0;
    float _dragPixels = 0;
    float _aimYaw = 0;    // heading of the aimed kick, degrees
    float _steering = 0;  // heading held while running, degrees
    float _steerSide = 0; // -1 or 1 while going round a defender
    float _x = 0, _y = 0;
    bool _held = false;
    bool _subscribed = false;
    bool _levelLoaded = false;
    const void* _carrier = nullptr;
    engine::Ref<GameManager> _watched;
    std::vector<engine::Ref<NpcBallCatcher>> _mates;
    std::vector<engine::Ref<EnemyAI>> _enemies;
    bool _enemiesFound = false;
    std::vector<engine::Ref<Ring>> _rings;
    bool _ringsFound = false;
    bool _ballPressed = false;
    float _ballYaw = 0;
    bool _ballCornerPicked = false;
    float _ballCornerX = 0;
    engine::Ref<TutorialManager> _tutorial;
    bool _lookedForTutorial = false;
    double _gameSeconds = 0;
    std::mt19937 _random{0};
    int _reactionFrames = -1; // frames left before the decided touch; -1: none pending
    std::vector<PointerEvent> _events;
};

} // namespace Vantoro
