/*
 * Steps through a list of cameras by rewriting their priorities: the chosen one gets the live
 * value, the others the standby value. The start, the timer and outside callers all go through
 * Next, which also restarts the timer.
 */
#include "engine/director/VirtualCameraCycler.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"

namespace engine::samples {

void VirtualCameraCycler::Next() {
    if (cameras.empty()) return;
    // The index starts at -1, so three cameras go 0, 1, 2, 0; an empty slot still takes its turn.
    _index = (_index + 1) % static_cast<int>(cameras.size());
    _elapsed = 0;
    for (size_t i = 0; i < cameras.size(); ++i)
        if (VirtualCamera* c = cameras[i].Get())
            c->SetPriority(static_cast<int>(i) == _index ? livePriority : standbyPriority);
}

void VirtualCameraCycler::OnStart() {
    Next();
}

void VirtualCameraCycler::OnUpdate() {
    _elapsed += Time::deltaTime();
    // An interval of 0 or less turns the timer off.
    if (interval > 0 && _elapsed >= interval) Next();
}

} // namespace engine::samples

ENGINE_REFLECT(engine::samples::VirtualCameraCycler) {
    using engine::samples::VirtualCameraCycler;
    type.Field("cameras", &VirtualCameraCycler::cameras);
    type.Field("interval", &VirtualCameraCycler::interval);
    type.Field("livePriority", &VirtualCameraCycler::livePriority);
    type.Field("standbyPriority", &VirtualCameraCycler::standbyPriority);
    type.Operation("Next", &VirtualCameraCycler::Next);
}
