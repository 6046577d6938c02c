// Must compile without Bullet's headers: the engine's app and the benchmarks step the physics world
// through this header alone.
#include "engine/physics/PhysicsWorld.h"

void StepThePhysicsWorld() {
    engine::PhysicsWorld::Get().Step(0.02f);
}
