#pragma once

#include "engine/scene/Component.h"

/// Picks the idle variant of a standing figure: a fixed number, or one drawn at random.
class AnimationSelector : public engine::Component {
public:
    float animationNumber = 0;
    bool selectRandom = false;
    int numberOfAnimations = 0;

    void OnStart() override;

private:
    /// The animator parameter "Animation Number", hashed once for the class.
    static int AnimationNumberHash();
};
