// Must not compile: game code sees the engine's physics, never the Bullet library behind it.
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

btVector3 ProbeGravity() {
    return {0, -9.81f, 0};
}
