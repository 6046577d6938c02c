#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"

#include <string>

namespace Vantoro {

/// A general trigger: whatever enters with the target tag runs the scene-wired calls.
class TagTriggerEvent : public engine::Component {
public:
    engine::SceneEvent onEvent;
    std::string targetTag;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Vantoro
