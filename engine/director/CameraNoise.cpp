/*
 * Registers the fields of the noise profile and of the noise channel for reflection, each under
 * its own member name; the channel exposes its profile as one nested field instead of repeating
 * the four vectors.
 */
#include "engine/director/CameraNoise.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(engine::NoiseProfile) {
    using engine::NoiseProfile;
    type.Field("positionAmplitude", &NoiseProfile::positionAmplitude);
    type.Field("positionFrequency", &NoiseProfile::positionFrequency);
    type.Field("rotationAmplitude", &NoiseProfile::rotationAmplitude);
    type.Field("rotationFrequency", &NoiseProfile::rotationFrequency);
}

ENGINE_REFLECT(engine::CameraNoise) {
    using engine::CameraNoise;
    type.Field("amplitudeGain", &CameraNoise::amplitudeGain);
    type.Field("frequencyGain", &CameraNoise::frequencyGain);
    type.Field("profile", &CameraNoise::profile);
}
