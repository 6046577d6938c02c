#pragma once

#include "game/devtools/LevelBot.h"

#include <string>
#include <vector>

namespace Vantoro {

/// One headless play of a level from the start scene, as the level checker and its benchmark do.
struct LevelRunOptions {
    int level = 1;
    std::string dataDir; ///< fresh persistent-data folder; empty: a new temporary one
    std::string trace;   ///< JSON Lines trace file, or empty
    std::uint64_t seed = 0;
    int fps = 60;
    int screenW = 1080, screenH = 1920;
    /// Game seconds played on after the result, so the end screens and saves happen too.
    float afterResult = 2.5f;
    /// The bot's human touch: sideways wobble (reference pixels) and reaction delay (milliseconds).
    float noisePixels = 0;
    float reactionMs = 0;
    /// The first frame lasts this many milliseconds longer, so the physics steps fall on other
    /// frames than in a fresh program: as a level plays after others in a long session.
    float stepOffsetMs = 0;
};

struct LevelRunResult {
    bool started = false;
    LevelBot::Outcome outcome = LevelBot::Outcome::Playing;
    std::string reason;
    std::string sceneName;
    int passes = 0;
    /// Coins picked up in the run (the match's count when the result came).
    int coins = 0;
    /// The closest call: the smallest gap on the ground between the footballer in play and an
    /// obstacle, a defender or the keeper (metres; negative when nothing was near), and what it was.
    float closestCall = -1;
    std::string closestTo = "none";
    /// Rings of the level's steered-ball stretch, and how many the ball went through.
    int rings = 0, ringsPassed = 0;
    double gameSeconds = 0;
    long frames = 0;
    /// Game seconds the run lasted to its end, the time played on after the result included.
    double playedSeconds = 0;
    /// Wall and CPU seconds spent in the frames alone (start-up and shutdown left out).
    double frameWallSeconds = 0;
    double frameCpuSeconds = 0;
    std::vector<LevelBot::PointerEvent> events;
};

LevelRunResult PlayLevel(const LevelRunOptions& options);
/// The same on the current engine context, which is emptied afterwards (PlayLevel makes its own).
LevelRunResult PlayLevelOnCurrentContext(const LevelRunOptions& options);

} // namespace Vantoro
