#include "game/devtools/LevelBot.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/match/GameManager.h"
#include "game/match/LevelSystem.h"
#include "game/npc/NpcBallCatcher.h"
#include "game/player/Ball.h"
#include "game/player/PlayerMovement.h"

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
    if (!found) {
        auto* gm = GameManager::Instance();
        if (!gm || !gm->IsPlayerIsInFinalShootArea) return false;
        engine::SceneObject* goal = engine::World::Get().FindWithTag("Goal");
        if (!goal) return false;
        targetZ = goal->transform().position().z;
        height = shotHeight;
    }
    const float vz = ForwardSpeedFor(targetZ - from.z, carrier.yForce, from.y, height);
    if (vz <= 0) return false;
    dragPixels =
        vz * carrier.inputToForceDivisor / (carrier.shootMultiplier > 0 ? carrier.shootMultiplier : 1);
    // The aim control needs more than its threshold to count the drag at all.
    if (dragPixels <= carrier.dragTriggerThreshold) dragPixels = carrier.dragTriggerThreshold + 1;
    return true;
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
        if (!_held) Press(BoxX(), BoxY());
        return;
    case Phase::Released:
        if (!carrier) return;
        if (!ChooseTarget(*carrier, _dragPixels)) return; // run on toward the final-shoot area
        Press(BoxX(), BoxY());
        _wait = 0;
        _phase = Phase::Aim;
        return;
    case Phase::Aim:
        Move(BoxX(), BoxY() - _dragPixels * 0.5f);
        _phase = Phase::Drag;
        return;
    case Phase::Drag:
        if (++_wait == 1) {
            Move(BoxX(), BoxY() - _dragPixels);
            return;
        }
        if (_wait < 3) return;
        Release(BoxX(), BoxY() - _dragPixels);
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
