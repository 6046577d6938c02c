/*
 * Turns a component's play and stop calls into back end requests, with instanceId as the key that
 * ties sounds to this source. Play and PlayOneShot record a trace entry before they reach the back
 * end.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"

namespace engine {

void AudioSource::Play() {
    ENGINE_REQUIRE(clip, Warning, "{} on {}: no clip to play", TypeName(), sceneObject().name());
    Audio::TraceRequest("engine::AudioSource", clip->name, false);
    Audio::Backend().Play(instanceId(), clip, volume, loop);
}

void AudioSource::Stop() {
    Audio::Backend().Stop(instanceId());
}

bool AudioSource::IsPlaying() const {
    return Audio::Backend().IsPlaying(instanceId());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale,
                              std::string_view requester, std::string_view label) {
    ENGINE_REQUIRE(oneShot, Warning, "{} on {}: PlayOneShot without a clip", TypeName(),
                   sceneObject().name());
    Audio::TraceRequest(requester.empty() ? std::string("engine::AudioSource") : std::string(requester),
                        label.empty() ? oneShot->name : std::string(label), !label.empty());
    // The source's volume scales the one-shot at the moment of the request: 0.5 with a scale of
    // 0.8 plays at 0.4.
    Audio::Backend().PlayOneShot(instanceId(), oneShot, volume * volumeScale);
}

void AudioSource::SetVolume(float v) {
    // Kept for later plays and one-shots; the call below changes the voice already sounding.
    volume = v;
    Audio::Backend().SetVolume(instanceId(), v);
}

void AudioSource::OnEnable() {
    if (playOnCreate && !_autoPlayed) {
        // Set before Play and not cleared in OnDisable, so disabling and enabling the source again
        // does not restart the clip.
        _autoPlayed = true;
        Play();
    }
}

void AudioSource::OnDisable() {
    Audio::Backend().Stop(instanceId());
}

} // namespace engine

ENGINE_REFLECT(engine::AudioSource) {
    using engine::AudioSource;
    type.Field("clip", &AudioSource::clip);
    type.Field("volume", &AudioSource::volume);
    type.Field("loop", &AudioSource::loop);
    type.Field("playOnCreate", &AudioSource::playOnCreate);
    type.Operation("Play", &AudioSource::Play);
    type.Operation("Stop", &AudioSource::Stop);
}
