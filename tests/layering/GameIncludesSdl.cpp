// Must not compile: game code reads input through the engine, never SDL itself.
#include "engine/input/Input.h"

#include <SDL.h>

int ProbeTicks() {
    return static_cast<int>(SDL_GetTicks());
}
