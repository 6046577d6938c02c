/*
 * Runs the calls authored in a scene with a pair of floats, then the code listeners. For each call
 * it resolves the target and the named component, then chooses between a handler from a shared
 * table and the component's one-argument operation. The codec hands loading, saving and cloning to
 * the plain scene event, so only the authored calls take part.
 */
#include "game/economy/FloatPairEvent.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

#include <nlohmann/json.hpp>

#include <map>
#include <utility>

namespace Vantoro {

namespace {
// Built on first use, because registrations run from static initializers in other source files,
// whose order is not fixed.
std::map<std::pair<std::string, std::string>, FloatPairEvent::Handler>& Handlers() {
    static std::map<std::pair<std::string, std::string>, FloatPairEvent::Handler> handlers;
    return handlers;
}
} // namespace

bool FloatPairEvent::RegisterOperation(const std::string& typeName, const std::string& operation,
                                       Handler handler) {
    // Registering the same type and operation again replaces the earlier handler.
    Handlers()[{typeName, operation}] = std::move(handler);
    return true;
}

void FloatPairEvent::Invoke(float first, float second) const {
    // Iterates over a copy, so a called operation that edits the list cannot invalidate the loop.
    const auto snapshot = calls.calls;
    for (const auto& call : snapshot) {
        engine::SceneObject* target = call.target.Get();
        if (!target) {
            engine::Log::Warningf("Scene event call {}.{} skipped: its target is gone", call.component,
                                  call.operation);
            continue;
        }
        if (target->IsDestroying()) continue;
        const engine::Value arg = call.hasArgument ? call.argument : engine::Value(first);
        // Without a component name the call goes to the whole object as a message, and two-number
        // handlers are not consulted.
        if (call.component.empty()) {
            if (target->SendMessage(call.operation, arg) == 0)
                engine::Log::Errorf("Scene event: no component of {} has {}", target->name(), call.operation);
            continue;
        }
        engine::Component* c = target->GetComponent(call.component);
        if (!c) {
            engine::Log::Errorf("Scene event: {} has no {}", target->name(), call.component);
            continue;
        }
        auto h = Handlers().find({call.component, call.operation});
        // An authored argument rules out the two-number form. For Invoke(100, 40), a registered
        // handler gets 100 and 40, but a call authored with 7 passes just 7.
        if (h != Handlers().end() && !call.hasArgument)
            h->second(*c, first, second);
        else
            c->CallOperation(call.operation, arg);
    }
    listeners.Invoke(first, second);
}

} // namespace Vantoro

namespace engine {

void FieldCodec<Vantoro::FloatPairEvent>::Read(Vantoro::FloatPairEvent& out, const nlohmann::json& j,
                                               LoadContext& ctx) {
    ReadSceneEvent(out.calls, j, ctx);
}

void FieldCodec<Vantoro::FloatPairEvent>::Write(const Vantoro::FloatPairEvent& v, nlohmann::json& out) {
    out = WriteSceneEvent(v.calls);
}

void FieldCodec<Vantoro::FloatPairEvent>::Copy(Vantoro::FloatPairEvent& dst,
                                               const Vantoro::FloatPairEvent& src, CloneContext& ctx) {
    FieldCodec<SceneEvent>::Copy(dst.calls, src.calls, ctx);
}

} // namespace engine
