#pragma once

#include "engine/core/Event.h"
#include "engine/scene/SceneEvent.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace engine {
class Component;
class LoadContext;
class CloneContext;
template <class F> struct FieldCodec;
} // namespace engine

namespace Vantoro {

/// A scene-wired event with two numbers (a bar's maximum and its charge). It is authored like any
/// scene event, as a list of calls. A call reaches the two-number form of its operation when the
/// receiving type registered one, and otherwise the one-argument operation with the first number.
class FloatPairEvent {
public:
    using Handler = std::function<void(engine::Component& receiver, float first, float second)>;

    /// The authored calls.
    engine::SceneEvent calls;
    /// Code listeners.
    engine::Event<float, float> listeners;

    void Invoke(float first, float second) const;
    bool Empty() const { return calls.Empty() && listeners.Empty(); }

    /// Lets `operation` of the component type `typeName` (its registered name) take both numbers.
    static bool RegisterOperation(const std::string& typeName, const std::string& operation, Handler handler);

    FloatPairEvent() = default;
    FloatPairEvent(const FloatPairEvent& o) : calls(o.calls) {}
    FloatPairEvent& operator=(const FloatPairEvent& o) {
        calls = o.calls;
        return *this;
    }
};

} // namespace Vantoro

namespace engine {
/// In data files the event is a list of calls, as a scene event is.
template <> struct FieldCodec<Vantoro::FloatPairEvent> {
    static void Read(Vantoro::FloatPairEvent& out, const nlohmann::json& j, LoadContext& ctx);
    static void Write(const Vantoro::FloatPairEvent& v, nlohmann::json& out);
    static void Copy(Vantoro::FloatPairEvent& dst, const Vantoro::FloatPairEvent& src, CloneContext& ctx);
};
} // namespace engine
