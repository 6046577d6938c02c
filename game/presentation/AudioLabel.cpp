/*
 * Turns audio labels into printable names, with "Unknown" for an empty one, and registers both
 * audio enums with reflection.
 */
#include "game/presentation/AudioLabel.h"

#include "engine/scene/Reflect.h"

const char* AudioLabelName(AudioLabel label) {
    std::string_view name = engine::EnumName(label);
    return name.empty() ? "Unknown" : name.data();
}

ENGINE_REFLECT_ENUM(AudioLabel);
ENGINE_REFLECT_ENUM(Vantoro::AudioSourceType);
