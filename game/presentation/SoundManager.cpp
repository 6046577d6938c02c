/*
 * Two players work the same way: OnCreate claims a static instance, and PlayAudio walks the clip
 * list and fires matching entries as one-shots on a single source. They differ in how they treat a
 * gap: SoundManager logs it and stops, while AmbienceManager passes over it and goes on.
 */
#include "game/presentation/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace {
// The first live player keeps the post; a later one removes its own component.
template <class T> bool Singeltonization(T* self, engine::Ref<T>& instance) {
    // A holder that is already being destroyed counts as gone, so a player created during its
    // removal can take over the post.
    if (instance && instance.Get() != self && !instance->IsDestroying()) {
        engine::Destroy(self);
        return false;
    }
    instance = self;
    return true;
}
} // namespace

void SoundManager::OnCreate() {
    Singeltonization(this, _instance);
}

void SoundManager::PlayAudio(AudioLabel audioLabel) {
    for (const auto& entry : audioData) {
        if (!entry || entry->audioLabel != audioLabel) continue;
        if (!entry->audioClip) {
            engine::Log::Error("Sound Clip Is null");
            return;
        }
        if (!effectsAudioSource) {
            engine::Log::Error("Audio Source Not Initialized");
            return;
        }
        effectsAudioSource->PlayOneShot(entry->audioClip, 1.0f, "SoundManager", AudioLabelName(audioLabel));
    }
}

void AmbienceManager::OnCreate() {
    Singeltonization(this, _instance);
}

// An entry without a clip does not end the search here, so a later entry with the same label still
// sounds.
void AmbienceManager::PlayAudio(AudioLabel audioLabel) {
    for (const auto& entry : audioData) {
        if (!entry || entry->audioLabel != audioLabel) continue;
        // The scene always gives the ambience player its clips and source; a gap is a silent no-op.
        if (entry->audioClip && effectsAudioSource)
            effectsAudioSource->PlayOneShot(entry->audioClip, 1.0f, "AmbienceManager",
                                            AudioLabelName(audioLabel));
    }
}

ENGINE_REFLECT(SoundManager) {
    type.Field("audioData", &SoundManager::audioData);
    type.Field("effectsAudioSource", &SoundManager::effectsAudioSource);
    type.Operation("PlayAudio", &SoundManager::PlayAudio);
}

ENGINE_REFLECT(AmbienceManager) {
    type.Field("audioData", &AmbienceManager::audioData);
    type.Field("effectsAudioSource", &AmbienceManager::effectsAudioSource);
    type.Operation("PlayAudio", &AmbienceManager::PlayAudio);
}
