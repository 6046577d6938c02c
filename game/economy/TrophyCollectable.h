#pragma once

#include "engine/scene/Component.h"
#include "game/economy/ICollectable.h"

namespace Vantoro {

/// A trophy on the pitch: taking it marks a trophy for the next won level. Trophies belong to the
/// regular league only; in the endless league they are removed at start.
class TrophyCollectable : public engine::Component, public ICollectable {
public:
    /// Optional: the effect shown when it is taken; it outlives the cup by a second.
    engine::Ref<engine::SceneObject> trophyPickUpVfx;

    void OnCollected() override;
    void OnStart() override;

private:
    bool _taken = false;
};

} // namespace Vantoro
