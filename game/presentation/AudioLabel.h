#pragma once

#include "engine/core/EnumNames.h"

/// Every sound code can ask for, by label.
ENGINE_ENUM(AudioLabel, Shoot = 0, Whistle = 1, Lose = 2, Win = 3, Cheer1 = 4, Cheer2 = 5, Cheer3 = 6,
            ButtonClick = 7, OnHit = 8, CoinCollection = 9, BallHit = 10, FootStep1 = 11, FootStep2 = 12,
            GameplayMusic1 = 13, GameplayMusic2 = 14, GameplayMusic3 = 15, BallHittingObstacle = 16,
            BallHittingGround = 17, GemCollection = 18);

/// The label's name ("Whistle"), or its number for values outside the list.
const char* AudioLabelName(AudioLabel label);

namespace Vantoro {
/// Kinds of audio sources; nothing reads it yet.
ENGINE_ENUM(AudioSourceType, Music = 0, Ambience = 1, Effect = 2);
} // namespace Vantoro
