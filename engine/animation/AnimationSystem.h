#pragma once

#include "engine/core/ContextSlot.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class Animator;

/// The animation module: evaluates every enabled animator once per frame at the engine's animation
/// step, in the order they were enabled. One per context.
class AnimationSystem {
public:
    static AnimationSystem& Get() { return ContextSlot<AnimationSystem>::Get(); }
    void Add(Animator* animator);
    void Remove(Animator* animator);
    /// Advances every enabled animator by `deltaTime` seconds of game time.
    void Tick(float deltaTime);
    size_t count() const { return _animators.size(); }

private:
    std::vector<Ref<Animator>> _animators;
    std::vector<Ref<Animator>> _snapshot;
};

} // namespace engine
