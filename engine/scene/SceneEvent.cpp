/*
 * Finds the receiver of an authored call by name at the moment of the call: the object itself when
 * no component is named, otherwise a component of it.
 */
#include "engine/scene/SceneEvent.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void SceneEvent::Invoke(const Value& dynamicArgument) const {
    // A copy, because a called operation may edit `calls` on this event and would otherwise
    // invalidate the loop.
    auto snapshot = calls;
    for (const auto& call : snapshot) {
        SceneObject* target = call.target.Get();
        if (!target) {
            Log::Warningf("Scene event call {}.{} skipped: its target is gone", call.component,
                          call.operation);
            continue;
        }
        if (target->IsDestroying()) continue;
        const Value& arg = call.hasArgument ? call.argument : dynamicArgument;
        // Without a component name, "SetActive" acts on the object directly and other operations
        // go out as a message, where zero receivers counts as an error.
        if (call.component.empty()) {
            if (call.operation == "SetActive") {
                if (auto b = arg.AsBool()) target->SetActive(*b);
                continue;
            }
            if (target->SendMessage(call.operation, arg) == 0)
                Log::Errorf("Scene event: no component of {} has {}", target->name(), call.operation);
            continue;
        }
        Component* c = target->GetComponent(call.component);
        if (!c) {
            Log::Errorf("Scene event: {} has no {}", target->name(), call.component);
            continue;
        }
        if (call.operation == "SetEnabled") {
            if (auto b = arg.AsBool()) c->SetEnabled(*b);
            continue;
        }
        c->CallOperation(call.operation, arg);
    }
    listeners.Invoke(dynamicArgument);
}

} // namespace engine
