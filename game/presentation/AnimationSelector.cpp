/*
 * Sets the animator's "Animation Number" parameter once at start, either to a number drawn at
 * random or to the fixed field. An object without an animator gets a warning and nothing else.
 */
#include "game/presentation/AnimationSelector.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

int AnimationSelector::AnimationNumberHash() {
    static const int hash = engine::Animator::StringToHash("Animation Number");
    return hash;
}

void AnimationSelector::OnStart() {
    auto* animator = GetComponent<engine::Animator>();
    if (!animator) {
        engine::Log::Warning("AnimationSelector on '" + sceneObject().name() + "': no animator");
        return;
    }
    // The random draw takes precedence, and animationNumber is then ignored. With selectRandom
    // off, a fixed number of 0 writes nothing, so the parameter keeps the value the animator
    // already has.
    if (selectRandom)
        // No variants to draw from picks the first.
        animator->SetFloat(
            AnimationNumberHash(),
            numberOfAnimations > 0 ? static_cast<float>(engine::Random::Range(0, numberOfAnimations)) : 0.0f);
    else if (animationNumber != 0)
        animator->SetFloat(AnimationNumberHash(), animationNumber);
}

ENGINE_REFLECT(AnimationSelector) {
    type.Field("animationNumber", &AnimationSelector::animationNumber);
    type.Field("selectRandom", &AnimationSelector::selectRandom);
    type.Field("numberOfAnimations", &AnimationSelector::numberOfAnimations);
}
