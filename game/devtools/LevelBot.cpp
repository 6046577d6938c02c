#include "game/devtools/LevelBot.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/match/GameManager.h"
#include "game/match/LevelSystem.h"
#include "game/match/TutorialManager.h"
#include "game/npc/EnemyAI.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/npc/NpcBallCatcher.h"
#include "game/player/Ball.h"
#include "game/player/BallInputMover.h"
#include "game/player/PlayerMovement.h"
#include "game/player/Ring.h"
#include "game/player/TouchInput.h"

#include <algorithm>
#include <cmath>

namespace Vantoro {

namespace {
// Inside the box where an aim drag may start (0.45..0.65 of the width, 0.3..0.5 of the height).
float BoxX() {
    return 0.55f * static_cast<float>(engine::Screen::width());
}
float BoxY() {
    return 0.4f * static_cast<float>(engine::Screen::height());
}
PlayerMovement* Carrier() {
    engine::SceneObject* player = engine::World::Get().FindWithTag("Player");
    if (!player) return nullptr;
    auto* movement = player->GetComponent<PlayerMovement>();
    return movement && movement->IsEnabled() ? movement : nullptr;
}
} // namespace

LevelBot::~LevelBot() {
    LevelSystem::SceneLoadedAsync.RemoveAll(this);
}

float LevelBot::ForwardSpeedFor(float distance, float vy, float fromY, float toY) {
    const float g = -engine::Physics::gravity().y;
    if (g <= 0 || distance <= 0) return -1;
    const float disc = vy * vy - 2 * g * (toY - fromY);
    if (disc < 0) return -1;
    const float t = (vy + std::sqrt(disc)) / g;
    return t > 0 ? distance / t : -1;
}

void LevelBot::Press(float x, float y) {
    _events.push_back({static_cast<long>(engine::Time::frameCount()), "down", x, y});
    _x = x;
    _y = y;
    _held = true;
    engine::Input::PointerDown(x, y);
}
void LevelBot::Move(float x, float y) {
    _events.push_back({static_cast<long>(engine::Time::frameCount()), "move", x, y});
    _x = x;
    _y = y;
    engine::Input::PointerMove(x, y);
}
void LevelBot::Release(float x, float y) {
    _events.push_back({static_cast<long>(engine::Time::frameCount()), "up", x, y});
    _x = x;
    _y = y;
    _held = false;
    engine::Input::PointerUp(x, y);
}

void LevelBot::LiftFinger() {
    // At once, not at the next Step: whoever plays on after the result (the next level of a long
    // run) must not inherit a finger still down from steering.
    if (_held) Release(_x, _y);
}

void LevelBot::Watch() {
    if (!_subscribed) {
        LevelSystem::SceneLoadedAsync.AddListener(this,
                                                  std::function<void()>([this] { _levelLoaded = true; }));
        _subscribed = true;
    }
    auto* gm = GameManager::Instance();
    // Listeners die with the controller; a fresh controller (a reloaded start scene) gets new ones.
    if (!gm || _watched.Get() == gm) return;
    _watched = gm;
    auto lose = [this](const char* why) {
        return std::function<void()>([this, why] {
            if (_outcome != Outcome::Playing) return;
            _outcome = Outcome::Lost;
            _reason = why;
            LiftFinger();
        });
    };
    gm->onPlayerHitAnEnemy.AddListener(this, lose("PlayerHitEnemy"));
    gm->onPlayerHitAnObstacle.AddListener(this, lose("PlayerHitObstacle"));
    gm->onBallOutOfPlayZone.AddListener(this, lose("BallOutOfPlayZone"));
    gm->onBallHasNoOwnerForTooLong.AddListener(this, lose("BallWithoutAnOwner"));
    gm->onPlayerHasGoaled.AddListener(this, std::function<void()>([this] {
                                          if (_outcome != Outcome::Playing) return;
                                          _outcome = Outcome::Won;
                                          _reason = "goal";
                                          LiftFinger();
                                      }));
}

bool LevelBot::ChooseTarget(PlayerMovement& carrier, float& dragPixels) {
    Ball* ball = Ball::Instance();
    if (!ball) return false;
    const engine::Vector3 from = ball->Position();
    const float carrierZ = carrier.transform().position().z;
    float targetZ = 0, height = passHeight;
    bool found = false;
    // The footballers are found once per level; this runs every frame of a run.
    if (_mates.empty())
        for (auto* mate : engine::FindObjectsOfType<NpcBallCatcher>(true))
            _mates.emplace_back(mate);
    for (const auto& ref : _mates) {
        NpcBallCatcher* mate = ref.Get();
        // Only a waiting team-mate (his receiver control on) can take a pass.
        if (!mate || mate->IsDestroying() || !mate->IsEnabled() || !mate->sceneObject().IsActiveInHierarchy())
            continue;
        const float z = mate->transform().position().z;
        if (z <= carrierZ + 2) continue;
        if (!found || z < targetZ) targetZ = z;
        found = true;
    }
    float targetX = from.x;
    if (!found) {
        auto* gm = GameManager::Instance();
        if (!gm || !gm->IsPlayerIsInFinalShootArea) return false;
        engine::SceneObject* goal = engine::World::Get().FindWithTag("Goal");
        if (!goal) return false;
        // The end of his catch turns him straight again: a corner shot waits until it is over.
        for (engine::Transform* child : carrier.transform().children())
            if (child->sceneObject().CompareTag("CharacterGFX"))
                if (auto* model = child->sceneObject().GetComponent<engine::Animator>())
                    if (model->GetCurrentAnimatorStateInfo(0).IsName("Chest Bump")) return false;
        targetZ = goal->transform().position().z;
        targetX = GoalAimX(goal->transform().position().x);
        height = GoalKeeper::GoalKeeperStateMachine::Instance() ? cornerHeight : shotHeight;
    }
    // The kick leaves along the carrier's heading: turn him toward the target.
    _aimYaw = std::atan2(targetX - from.x, targetZ - from.z) * 57.29578f;
    const float distance = std::hypot(targetX - from.x, targetZ - from.z);
    const float vz = ForwardSpeedFor(distance, carrier.yForce, from.y, height);
    if (vz <= 0) return false;
    dragPixels =
        vz * carrier.inputToForceDivisor / (carrier.shootMultiplier > 0 ? carrier.shootMultiplier : 1);
    // The aim control needs more than its threshold to count the drag at all.
    if (dragPixels <= carrier.dragTriggerThreshold) dragPixels = carrier.dragTriggerThreshold + 1;
    return true;
}

float LevelBot::PixelsForYaw(const PlayerMovement& carrier, float yaw) {
    // The heading follows the finger's sideways offset past the dead zone, in reference pixels:
    // yaw = (offset - dead zone) / 1080 x 360 x sensitivity.
    const float perPixel = 360.0f * carrier.sensitivity / TouchInput::ReferenceWidth;
    if (perPixel <= 0 || yaw == 0) return 0;
    const float dead = std::max(0.0f, carrier.headingDeadZone);
    const float pixels = std::fabs(yaw) / perPixel + dead;
    return TouchInput::ToScreen(yaw < 0 ? -pixels : pixels);
}

float LevelBot::Wobble() {
    if (noisePixels <= 0) return 0;
    std::uniform_real_distribution<float> side(-noisePixels, noisePixels);
    return TouchInput::ToScreen(side(_random));
}

bool LevelBot::Reacting() {
    // Counts down the frames of a person's reaction to what the bot has just decided.
    if (_reactionFrames < 0)
        _reactionFrames = static_cast<int>(
            std::lround(reactionSeconds / std::max(1e-6f, engine::Time::unscaledDeltaTime())));
    if (_reactionFrames > 0) {
        --_reactionFrames;
        return true;
    }
    _reactionFrames = -1;
    return false;
}

float LevelBot::GoalAimX(float goalX) const {
    auto* keeper = GoalKeeper::GoalKeeperStateMachine::Instance();
    if (!keeper || keeper->IsDestroying()) return goalX;
    // The far side from where he stands: his dive covers a little more than his own half.
    return keeper->Position().x > goalX ? goalX - cornerX : goalX + cornerX;
}

float LevelBot::SteerAround(const PlayerMovement& carrier) {
    const engine::Vector3 p = carrier.transform().position();
    const EnemyAI* blocking = nullptr;
    float nearest = defenderLookAhead;
    // Going round him, keep a wider berth before turning back, or he comes straight back in line.
    const float clearance = _steerSide != 0 ? defenderClearance + 2.0f : defenderClearance;
    // Like the footballers, the defenders are found once per level.
    if (!_enemiesFound) {
        for (EnemyAI* enemy : engine::FindObjectsOfType<EnemyAI>(true))
            _enemies.emplace_back(enemy);
        _enemiesFound = true;
    }
    for (const auto& ref : _enemies) {
        EnemyAI* enemy = ref.Get();
        if (!enemy || enemy->IsDestroying() || enemy->CurrentState() == EnemyAI::EnemyAIState::Useless)
            continue;
        const engine::Vector3 d = enemy->transform().position();
        const float ahead = d.z - p.z;
        if (ahead < -0.5f || ahead > nearest || std::fabs(d.x - p.x) >= clearance) continue;
        nearest = ahead;
        blocking = enemy;
    }
    if (!blocking) {
        _steerSide = 0;
        return 0;
    }
    // Once round one side of him, stay on it: he follows, and switching would run into him.
    if (_steerSide == 0) {
        const engine::Vector3 d = blocking->transform().position();
        const float away = d.x > p.x || (d.x == p.x && p.x > 0) ? -1.0f : 1.0f;
        // The side whose lane past him holds fewer cones, walls and dummies, or has room at all.
        auto cost = [&](float side) {
            const float lane = d.x + side * (defenderClearance + 1.0f);
            float c = std::fabs(lane) > carrier.xAxisClamp ? 1.0f : 0.0f;
            for (engine::SceneObject* o : engine::World::Get().FindObjectsWithTag("Obstacle")) {
                const engine::Vector3 q = o->transform().position();
                if (q.z > p.z && q.z < d.z + 6 && std::fabs(q.x - lane) < 1.5f) c += 1;
            }
            return c;
        };
        _steerSide = cost(-away) < cost(away) ? -away : away;
    }
    return _steerSide * steerYaw;
}

void LevelBot::Steer(const PlayerMovement& carrier, float yaw) {
    if (yaw == _steering) return;
    // Every touch starts where the last one did, so the heading is the finger's offset from there;
    // the drag sideways comes a frame after the touch.
    if (!_held) {
        if (Reacting()) return;
        Press(BoxX(), BoxY());
        return;
    }
    Move(BoxX() + PixelsForYaw(carrier, yaw) + Wobble(), BoxY());
    _steering = yaw;
}

bool LevelBot::SteerBall() {
    Ball* ball = Ball::Instance();
    if (!ball || !ball->sceneObject().CompareTag("PlayerBall")) return false;
    auto* mover = ball->GetComponent<BallInputMover>();
    if (!mover || !mover->IsEnabled()) return false;
    // The ball reads its heading from a touch of its own: lift the carrier's finger, press anew.
    if (!_ballPressed) {
        if (_held) {
            Release(_x, _y);
            return true;
        }
        if (Reacting()) return true;
        Press(BoxX(), BoxY());
        _ballPressed = true;
        _ballYaw = 0;
        return true;
    }
    if (!_ringsFound) {
        for (Ring* ring : engine::FindObjectsOfType<Ring>(true))
            _rings.emplace_back(ring);
        _ringsFound = true;
    }
    const engine::Vector3 b = ball->transform().position();
    float tx = 0, tz = 0;
    bool found = false;
    for (const auto& ref : _rings) {
        const Ring* ring = ref.Get();
        if (!ring) continue;
        const engine::Vector3 r = ring->transform().position();
        if (r.z < b.z + 0.5f || (found && r.z >= tz)) continue;
        tx = r.x;
        tz = r.z;
        found = true;
    }
    if (!found) {
        engine::SceneObject* goal = engine::World::Get().FindWithTag("Goal");
        if (!goal) return true;
        // The corner is picked once, past the last ring: a keeper standing in the middle sways
        // across it, and a finger that follows him flips the ball's heading as it enters the box.
        if (!_ballCornerPicked) {
            const float goalX = goal->transform().position().x;
            _ballCornerX = goalX + (GoalAimX(goalX) < goalX ? -steeredCornerX : steeredCornerX);
            _ballCornerPicked = true;
        }
        tx = _ballCornerX;
        tz = goal->transform().position().z;
    }
    const float bound = mover->playerRotationBounds - 1;
    const float yaw = std::clamp(std::atan2(tx - b.x, tz - b.z) * 57.29578f, -bound, bound);
    const float perPixel = 360.0f * mover->sensitivity / static_cast<float>(engine::Screen::width());
    if (perPixel > 0 && std::fabs(yaw - _ballYaw) > 0.5f) {
        Move(BoxX() + yaw / perPixel + Wobble(), BoxY());
        _ballYaw = yaw;
    }
    return true;
}

bool LevelBot::FollowTutorial(PlayerMovement& carrier) {
    // The tutorial level asks for one skill at a time: round the cone when told, pass once asked.
    if (_passes > 0 || _dodge == Dodge::Done) return _passes > 0 || TutorialAsksForPass();
    auto* tutorial = Tutorial();
    if (!tutorial || !tutorial->IsTutorialOn()) return true;
    const float x = carrier.transform().position().x;
    switch (_dodge) {
    case Dodge::Waiting:
        if (tutorial->CurrentTutorialState() != TutorialState::Dodge) return false;
        Press(BoxX(), BoxY());
        _dodge = Dodge::Steer;
        return false;
    case Dodge::Steer:
        Move(BoxX() + PixelsForYaw(carrier, steerYaw) + Wobble(), BoxY());
        _dodge = Dodge::Out;
        return false;
    case Dodge::Out:
        if (x < dodgeOffset) return false;
        Release(_x, _y);
        _dodge = Dodge::Straighten;
        return false;
    case Dodge::Straighten:
        // A new touch steers from where it lands: pressed and lifted in place, the run is straight.
        if (!_held) {
            Press(BoxX(), BoxY());
            return false;
        }
        Release(_x, _y);
        _dodge = Dodge::Done;
        return false;
    case Dodge::Done:
        break;
    }
    return TutorialAsksForPass();
}

TutorialManager* LevelBot::Tutorial() {
    if (!_lookedForTutorial) _tutorial = engine::FindObjectOfType<TutorialManager>();
    _lookedForTutorial = true;
    return _tutorial.Get();
}

bool LevelBot::TutorialAsksForPass() {
    auto* tutorial = Tutorial();
    return !tutorial || !tutorial->IsTutorialOn() ||
           tutorial->CurrentTutorialState() == TutorialState::Pass ||
           tutorial->CurrentTutorialState() == TutorialState::Goaling;
}

void LevelBot::Step() {
    _gameSeconds = engine::Time::timeAsDouble();
    Watch();
    if (_outcome != Outcome::Playing) {
        if (_held) Release(_x, _y);
        return;
    }
    if (_gameSeconds > timeLimit) {
        _outcome = Outcome::Lost;
        _reason = "timeout";
        return;
    }
    if (SteerBall()) return;
    PlayerMovement* carrier = Carrier();
    switch (_phase) {
    case Phase::WaitLevel:
        // Receivers take their role a second after the hand-out; a person also looks first.
        if (!_levelLoaded || !carrier) return;
        if (++_wait < 90) return;
        _wait = 0;
        _carrier = carrier;
        _phase = Phase::Start;
        return;
    case Phase::Start:
        if (!carrier || carrier->State() != PlayerMovement::PlayerState::Ready) {
            if (_held) Release(_x, _y);
            if (carrier && carrier->State() == PlayerMovement::PlayerState::Aiming) _phase = Phase::Released;
            return;
        }
        if (!_held && !Reacting()) Press(BoxX(), BoxY());
        return;
    case Phase::Released:
        if (!carrier) return;
        // A catcher still faces the passer until his first run step turns him: the ball sits behind
        // him, and a pass measured from there flies a metre long. Frames without a physics step
        // (which ones depends on how long the game has run) make that wait longer.
        if (carrier->transform().forward().z <= 0) return;
        if (!FollowTutorial(*carrier)) return;
        if (!ChooseTarget(*carrier, _dragPixels)) {
            // Run on toward the final-shoot area, round whoever stands in the way.
            Steer(*carrier, SteerAround(*carrier));
            return;
        }
        if (_held) {
            // Lift the steering finger first; the aim's touch comes in the next frame.
            Release(_x, _y);
            _steering = 0;
            return;
        }
        // The aim was decided now; a person's finger lands a reaction later, with the same pull.
        if (Reacting()) return;
        Press(BoxX(), BoxY());
        _wait = 0;
        _phase = Phase::Aim;
        return;
    case Phase::Aim:
        Move(BoxX() + PixelsForYaw(*carrier, _aimYaw) + Wobble(),
             BoxY() - TouchInput::ToScreen(_dragPixels) * 0.5f);
        _phase = Phase::Drag;
        return;
    case Phase::Drag:
        if (++_wait == 1) {
            Move(BoxX() + PixelsForYaw(*carrier, _aimYaw) + Wobble(),
                 BoxY() - TouchInput::ToScreen(_dragPixels));
            return;
        }
        if (_wait < 3) return;
        Release(BoxX() + PixelsForYaw(*carrier, _aimYaw) + Wobble(),
                BoxY() - TouchInput::ToScreen(_dragPixels));
        _wait = 0;
        _phase = Phase::Kicked;
        return;
    case Phase::Kicked:
        // The next carrier is whoever catches; a kick that nobody catches ends through the match.
        if (carrier && carrier != _carrier) {
            ++_passes;
            _carrier = carrier;
            _phase = Phase::Start;
        }
        return;
    }
}

} // namespace Vantoro
