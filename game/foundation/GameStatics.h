#pragma once

namespace Vantoro {

/// Puts the game's process-wide state back to its start: the save store, the score, the league's
/// statics, the camera shakes. Runs each time an engine context is made or reset.
void ResetGameStatics();

} // namespace Vantoro
