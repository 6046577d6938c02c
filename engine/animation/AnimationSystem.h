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
    struct Change {
        bool add;
        Ref<Animator> animator;
        const Animator* raw;
    };
    static void Apply(std::vector<Ref<Animator>>& list, const Change& change);

    std::vector<Ref<Animator>> _animators;
    // While a tick runs the list stays as it was when the tick began; animators enabled or disabled
    // meanwhile are added or removed, in that order, once it is over.
    bool _ticking = false;
    std::vector<Change> _changes;
};

} // namespace engine
