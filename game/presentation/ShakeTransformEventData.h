#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/EnumNames.h"
#include "engine/scene/DataAsset.h"

namespace Vantoro {

/// Authored description of a shake of a transform: what it moves, how hard, how fast, how long, and
/// how strong it is over its lifetime.
class ShakeTransformEventData : public engine::DataAsset {
public:
    ENGINE_MEMBER_ENUM(Target, Position = 0, Rotation = 1);

    Target shakeTarget = Target::Position;
    float shakeAmplitude = 1;
    float shakeFrequency = 1;
    float shakeDuration = 1;
    /// Rises steeply to full strength at 0.2 of the lifetime, then fades out.
    engine::AnimationCurve blendOverLifeTime = DefaultBlendOverLifeTime();

    void Init(float amplitude, float frequency, float duration, engine::AnimationCurve blendOverLifetime,
              Target target);

    static engine::AnimationCurve DefaultBlendOverLifeTime();
};

} // namespace Vantoro
