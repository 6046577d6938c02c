#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void AnimationSystem::Apply(bool add, const Ref<Animator>& animator, const Animator* raw) {
    if (add) {
        for (const auto& a : _animators)
            if (a.Get() == raw) return;
        _animators.push_back(animator);
    } else {
        _animators.erase(std::remove_if(_animators.begin(), _animators.end(),
                                        [&](const Ref<Animator>& a) { return !a || a.Get() == raw; }),
                         _animators.end());
    }
}

void AnimationSystem::Add(Animator* animator) {
    if (_ticking) {
        _changes.push_back({true, Ref<Animator>(animator), animator});
        return;
    }
    Apply(true, Ref<Animator>(animator), animator);
}

void AnimationSystem::Remove(Animator* animator) {
    if (_ticking) {
        _changes.push_back({false, Ref<Animator>(), animator});
        return;
    }
    Apply(false, Ref<Animator>(), animator);
}

void AnimationSystem::Tick(float deltaTime) {
    // Animators may be enabled, disabled or destroyed by the events they raise: the ones listed when
    // the tick began are the ones it runs (a destroyed one is skipped), without copying the list.
    if (_ticking) return; // an animator's event cannot start the stage again
    _ticking = true;
    const size_t count = _animators.size();
    for (size_t i = 0; i < count; ++i)
        if (Animator* animator = _animators[i].Get()) animator->Update(deltaTime);
    _ticking = false;
    for (size_t i = 0; i < _changes.size(); ++i)
        Apply(_changes[i].add, _changes[i].animator, _changes[i].raw);
    _changes.clear();
}

} // namespace engine
