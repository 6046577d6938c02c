#include "game/presentation/AmbienceAudioPlayer.h"

#include "engine/core/Mathf.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

void AmbienceAudioPlayer::OnCreate() {
    _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) return;
    // A source enabled before this ran has had its start already: it would stay silent (the menu's
    // music did), so it is started here.
    if (playOnCreation && _audioSource->IsActiveAndEnabled())
        _audioSource->Play();
    else
        _audioSource->playOnCreate = playOnCreation;
}

void AmbienceAudioPlayer::StartPlaying() {
    if (_audioSource) _audioSource->Play();
}

void AmbienceAudioPlayer::StopPlaying() {
    StartRoutine(StopAudio());
}

engine::Routine AmbienceAudioPlayer::StopAudio() {
    if (!_audioSource) co_return;
    float v = _audioSource->volume;
    // The fraction is the volume at the start of the fade, fixed for the whole fade.
    const float t = engine::Mathf::Clamp01(v);
    while (v > 0.001f) {
        v = engine::Mathf::Lerp(v, 0.0f, t);
        if (!_audioSource) co_return;
        _audioSource->SetVolume(v);
        co_await engine::NextFrame{};
    }
    if (_audioSource) _audioSource->Stop();
}

ENGINE_REFLECT(AmbienceAudioPlayer) {
    type.Field("playOnCreation", &AmbienceAudioPlayer::playOnCreation);
    type.Operation("StartPlaying", &AmbienceAudioPlayer::StartPlaying);
    type.Operation("StopPlaying", &AmbienceAudioPlayer::StopPlaying);
}
