#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

#include <string>
#include <vector>

namespace engine {

class SceneObject;

/// One authored call: an operation of a component type on a target object, with an optional constant.
struct SceneEventCall {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    Value argument;
    bool hasArgument = false;
};

/// A scene-authored list of calls resolved through reflection (button clicks, slider changes,
/// trigger events, score-bar and charge events), plus listeners added by code.
class SceneEvent {
public:
    std::vector<SceneEventCall> calls;
    /// Code listeners; they get the dynamic argument.
    Event<const Value&> listeners;

    /// Calls every authored call (constant argument if it has one, else `dynamicArgument`), then the
    /// listeners. A call whose target is gone or lacks the operation is logged and skipped.
    void Invoke(const Value& dynamicArgument = {}) const;
    bool Empty() const { return calls.empty() && listeners.Empty(); }

    SceneEvent() = default;
    SceneEvent(const SceneEvent& o) : calls(o.calls) {}
    SceneEvent& operator=(const SceneEvent& o) {
        calls = o.calls;
        return *this;
    }
};

} // namespace engine
