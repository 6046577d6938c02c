/*
 * Spawns copies of a template one at a time, each set to be destroyed after a while, and reports
 * progress in the log. Start-up sets two independent timers going: the spawning routine and a
 * delayed Announce. They share only the spawn counter, so the announcement gives whatever has been
 * reached by then.
 */
#include "engine/samples/Spawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace engine::samples {

void Spawner::OnStart() {
    StartRoutine(Cor_Spawn());
    Invoke("Announce", announceAfter);
}

Routine Spawner::Cor_Spawn() {
    // With the defaults, copies appear at about 1, 2 and 3 seconds and go at about 2.5, 3.5 and
    // 4.5, so Announce at 4 seconds reports 3 while the last copy still exists.
    for (int i = 0; i < count; ++i) {
        co_await WaitForSeconds{interval};
        // Tested after each wait, so a template cleared midway also ends the routine, skipping the
        // final wait.
        if (!prefab) {
            Log::Error("Spawner has no template to spawn");
            co_return;
        }
        // Drawn one per statement: the order of a call's arguments differs between compilers (z first,
        // as the recorded demo has it).
        const float dz = Random::Range(-2.0f, 2.0f);
        const float dx = Random::Range(-2.0f, 2.0f);
        Vector3 at = transform().position() + Vector3(dx, 0, dz);
        SceneObject* o = Instantiate(*prefab, at, Quaternion::identity(), &transform());
        ++_spawned;
        Log::Infof("Spawned {} #{} at ({:.2f}, {:.2f}, {:.2f})", o->name(), _spawned, at.x, at.y, at.z);
        Destroy(o, lifetime);
    }
    // Copies are parented to this object, so its child count tells when they are gone; any other
    // child would hold the wait too.
    co_await WaitUntil{[this] { return transform().childCount() == 0; }};
    Log::Info("<color=lime>All spawned objects are gone</color>");
}

void Spawner::Announce() { Log::Infof("<color=orange>Spawner announces: {} spawned</color>", _spawned); }

} // namespace engine::samples

ENGINE_REFLECT(engine::samples::Spawner) {
    using engine::samples::Spawner;
    type.Field("prefab", &Spawner::prefab);
    type.Field("count", &Spawner::count);
    type.Field("interval", &Spawner::interval);
    type.Field("lifetime", &Spawner::lifetime);
    type.Field("announceAfter", &Spawner::announceAfter);
    // The name must match the string OnStart passes to Invoke.
    type.Operation("Announce", &Spawner::Announce);
}
