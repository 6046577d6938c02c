/*
 * Exposes a sound entry's name, clip and label to reflection.
 */
#include "game/presentation/AudioData.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(AudioData) {
    type.Field("audioName", &AudioData::audioName);
    type.Field("audioClip", &AudioData::audioClip);
    type.Field("audioLabel", &AudioData::audioLabel);
}
