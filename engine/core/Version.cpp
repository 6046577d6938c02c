/*
 * Hands out a compile-time macro, so a new value needs this file rebuilt.
 */
#include "engine/core/Version.h"

namespace engine {
const char* Version() {
    return VANTORO_VERSION;
}
} // namespace engine
