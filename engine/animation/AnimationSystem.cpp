#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void AnimationSystem::Add(Animator* animator) {
    for (const auto& a : _animators)
        if (a.Get() == animator) return;
    _animators.emplace_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    _animators.erase(std::remove_if(_animators.begin(), _animators.end(),
                                    [&](const Ref<Animator>& a) { return !a || a.Get() == animator; }),
                     _animators.end());
}

void AnimationSystem::Tick(float deltaTime) {
    // Animators may be enabled, disabled or destroyed by the events they raise.
    _snapshot = _animators;
    for (const auto& a : _snapshot)
        if (Animator* animator = a.Get()) animator->Update(deltaTime);
    _snapshot.clear();
}

} // namespace engine
