/*
 * Holds the settings of a transform shake as plain data; Init replaces all five together, and the
 * same five are reflected as fields.
 */
#include "game/presentation/ShakeTransformEventData.h"

#include "engine/core/Mathf.h"
#include "engine/scene/Reflect.h"

#include <utility>

namespace Vantoro {

engine::AnimationCurve ShakeTransformEventData::DefaultBlendOverLifeTime() {
    // Keys at 0, 0.2 and 1 hold strengths 0, 1 and 0. The 4 pi on the first key is a slope of
    // about 12.6, well above the 5 of a straight line to the peak.
    return {{0.0f, 0.0f, 0.0f, 4.0f * engine::Mathf::PI}, {0.2f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
}

void ShakeTransformEventData::Init(float amplitude, float frequency, float duration,
                                   engine::AnimationCurve blendOverLifetime, Target target) {
    shakeAmplitude = amplitude;
    shakeFrequency = frequency;
    shakeDuration = duration;
    blendOverLifeTime = std::move(blendOverLifetime);
    shakeTarget = target;
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::ShakeTransformEventData::Target);

ENGINE_REFLECT(Vantoro::ShakeTransformEventData) {
    using Vantoro::ShakeTransformEventData;
    type.Field("shakeTarget", &ShakeTransformEventData::shakeTarget);
    type.Field("shakeAmplitude", &ShakeTransformEventData::shakeAmplitude);
    type.Field("shakeFrequency", &ShakeTransformEventData::shakeFrequency);
    type.Field("shakeDuration", &ShakeTransformEventData::shakeDuration);
    type.Field("blendOverLifeTime", &ShakeTransformEventData::blendOverLifeTime);
}
