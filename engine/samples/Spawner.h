#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

#include <memory>

namespace engine::samples {

/// Demo of the core: a timed routine instantiates a template every `interval` seconds, each copy is
/// destroyed after `lifetime`, and a delayed call by name announces the end.
class Spawner : public Component {
public:
    std::shared_ptr<Template> prefab;
    int count = 3;
    float interval = 1.0f;
    float lifetime = 1.5f;
    float announceAfter = 4.0f;

    void OnStart() override;
    void Announce();
    int spawned() const { return _spawned; }

private:
    Routine Cor_Spawn();
    int _spawned = 0;
};

} // namespace engine::samples
