#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void AnimationSystem::Apply(std::vector<Ref<Animator>>& list, const Change& c) {
    if (c.add) {
        for (const auto& a : list)
            if (a.Get() == c.raw) return;
        list.push_back(c.animator);
    } else {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Ref<Animator>& a) { return !a || a.Get() == c.raw; }),
                   list.end());
    }
}

void AnimationSystem::Add(Animator* animator) {
    if (_ticking) {
        _changes.push_back({true, Ref<Animator>(animator), animator});
        return;
    }
    Apply(_animators, {true, Ref<Animator>(animator), animator});
}

void AnimationSystem::Remove(Animator* animator) {
    if (_ticking) {
        _changes.push_back({false, Ref<Animator>(), animator});
        return;
    }
    Apply(_animators, {false, Ref<Animator>(), animator});
}

void AnimationSystem::Tick(float deltaTime) {
    // Animators may be enabled, disabled or destroyed by the events they raise: the ones listed when
    // the tick began are the ones it runs (a destroyed one is skipped), without copying the list.
    if (_ticking) {
        // Started again from inside, by an animator's event: it runs the list as it stands now, on a
        // copy of its own, and leaves the outer run's list alone.
        std::vector<Ref<Animator>> now = _animators;
        for (const auto& c : _changes)
            Apply(now, c);
        for (const auto& a : now)
            if (Animator* animator = a.Get()) animator->Update(deltaTime);
        return;
    }
    _ticking = true;
    const size_t count = _animators.size();
    for (size_t i = 0; i < count; ++i)
        if (Animator* animator = _animators[i].Get()) animator->Update(deltaTime);
    _ticking = false;
    for (size_t i = 0; i < _changes.size(); ++i)
        Apply(_animators, _changes[i]);
    _changes.clear();
}

} // namespace engine
