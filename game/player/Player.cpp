/*
 * Steers a runner who moves along his own forward axis, so turning him is what shifts him
 * sideways. OnUpdate turns presses, releases, arrow keys and the lane's edges into calls of
 * RotateCharacter, then moves him. RotateCharacter picks the new heading and starts a routine that
 * spreads the turn over time. The _canRotate flag links the two: it is cleared when a turn starts
 * and set again when the routine ends.
 */
#include "game/player/Player.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Vantoro {

void Player::OnUpdate() {
    const int w = engine::Screen::width();
    const engine::Vector3 pointer = engine::Input::mousePosition();
    // A third of the width, not of the height: taps on most of a portrait screen count.
    const float tapBand = static_cast<float>(w / 3);
    const float middle = static_cast<float>(w / 2);
    const float x = transform().position().x;
    if (engine::Input::GetMouseButtonDown(0)) {
        if (pointer.y > tapBand) return;
        if (pointer.x < middle && x > -halfWidth)
            RotateCharacter(Direction::left);
        else if (pointer.x > middle && x < halfWidth)
            RotateCharacter(Direction::right);
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        if (pointer.y > tapBand) return;
        // Letting go turns the runner back to straight.
        if (_movingDirection == Direction::right)
            RotateCharacter(Direction::left);
        else if (_movingDirection == Direction::left)
            RotateCharacter(Direction::right);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow) && x > -halfWidth)
        RotateCharacter(Direction::left);
    if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow) && x < halfWidth)
        RotateCharacter(Direction::right);
    if (x >= halfWidth || x <= -halfWidth) {
        // Past the edge, the opposite turn only brings him back to straight: at x = 2.1 heading
        // right, a left step ends the drift.
        if (x > halfWidth && _movingDirection == Direction::right)
            RotateCharacter(Direction::left);
        else if (x < -halfWidth && _movingDirection == Direction::left)
            RotateCharacter(Direction::right);
    }
    MoveCharacter();
}

// Space::Self makes the heading count: at 30 degrees and a speed of 5 he covers about 2.5 units
// sideways and 4.3 ahead per second.
void Player::MoveCharacter() {
    transform().Translate(engine::Vector3::forward() * (movementSpeed * engine::Time::deltaTime()),
                          engine::Space::Self);
}

// Moves the heading one step, so left while heading right gives straight. A request made during a
// turn is dropped, not queued.
void Player::RotateCharacter(Direction direction) {
    if (direction == Direction::straight || !_canRotate) return;
    Direction heading;
    if (_movingDirection == Direction::straight)
        heading = direction;
    else if (_movingDirection == direction)
        return; // never more than one step from straight
    else
        heading = Direction::straight;
    // Set before the turn is carried out, so MovingDirection gives the heading being turned to.
    _movingDirection = heading;
    if (timeToRotate <= 0) {
        // A turn with no time would never end and lock the runner; take it in one step.
        engine::Log::Warning("Player: timeToRotate must be above 0; turning at once");
        transform().Rotate(engine::Vector3::up(), rotateDegree * static_cast<float>(direction),
                           engine::Space::Self);
        return;
    }
    // Locked before the routine starts, since the routine is what unlocks it.
    _canRotate = false;
    StartRoutine(Cor_RotatePlayer(timeToRotate, direction));
}

engine::Routine Player::Cor_RotatePlayer(float rotateTime, Direction direction) {
    // The enum's -1 and 1 supply the sign. With 30 degrees in 0.25 s each step is 1.2 degrees, and
    // 25 steps make up the turn.
    const float degreesPerStep = rotateDegree * (0.01f / rotateTime) * static_cast<float>(direction);
    double elapsed = 0;
    const double target = rotateTime;
    for (;;) {
        // Sums of 0.01 rarely hit the target exactly, and a float such as 0.3f is itself slightly
        // off, so equality is tested with a relative tolerance.
        if (std::fabs(elapsed - target) < 1e-6 * std::max(std::fabs(elapsed), std::fabs(target))) {
            _canRotate = true;
            co_return;
        }
        // A time that is no whole number of steps would be passed over; end on the step after it.
        if (elapsed > target + 0.005) {
            // For example, 0.253 s is passed at 0.25 and ends at 0.26, after 26 steps.
            engine::Log::Warning("Player: timeToRotate is not a whole number of 0.01 s steps");
            // Each way out must unlock, or later turns would be refused.
            _canRotate = true;
            co_return;
        }
        elapsed += 0.01;
        transform().Rotate(engine::Vector3::up(), degreesPerStep, engine::Space::Self);
        co_await engine::WaitForSeconds{0.01f};
    }
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::Player::Direction);

// The names are strings of their own, so renaming a member does not change the name it is
// registered under.
ENGINE_REFLECT(Vantoro::Player) {
    using Vantoro::Player;
    type.Field("timeToRotate", &Player::timeToRotate);
    type.Field("rotateDegree", &Player::rotateDegree);
    type.Field("movementSpeed", &Player::movementSpeed);
    type.Field("halfWidth", &Player::halfWidth);
    type.Operation("MoveCharacter", &Player::MoveCharacter);
}
