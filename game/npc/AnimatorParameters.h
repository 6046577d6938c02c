/*
 * Turns the goalkeeper animator's parameter names into integer ids that the keeper's states pass
 * to the animator. Being inline, each constant is one object shared by all files that include the
 * header.
 */
#pragma once

#include "engine/animation/Animator.h"

namespace Vantoro::GoalKeeper::Params {

// The goalkeeper animator's parameters, hashed once.
inline const int TendGoal = engine::Animator::StringToHash("TendGoal");
inline const int MoveDirection = engine::Animator::StringToHash("MoveDirection");
inline const int Dive = engine::Animator::StringToHash("Dive");
// The string contains an underscore that the constant's name lacks.
inline const int DiveMiddle = engine::Animator::StringToHash("Dive_Middle");
inline const int Direction = engine::Animator::StringToHash("Direction");
inline const int Height = engine::Animator::StringToHash("Height");
inline const int Run = engine::Animator::StringToHash("Run");
inline const int Tackle = engine::Animator::StringToHash("Tackle");

} // namespace Vantoro::GoalKeeper::Params
