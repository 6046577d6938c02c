/*
 * Loads five clips and plays four of them by string key through one shared audio source. Clips and
 * source are static, so playing needs no instance at hand, but it stays silent until some
 * instance's OnStart has filled them.
 */
#include "game/presentation/AudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

void AudioManager::OnStart() {
    _audioSrc = GetComponent<engine::AudioSource>();
    _gameMusic = engine::Audio::LoadClip("GameMusic");
    _gameStartingWhistle = engine::Audio::LoadClip("GameStartingWhistle");
    _goalCheer = engine::Audio::LoadClip("GoalCheer");
    _shootSound = engine::Audio::LoadClip("ShootSound");
    _tackleSound = engine::Audio::LoadClip("TackleSound");
}

void AudioManager::PlayeSound(const std::string& soundClip) {
    std::shared_ptr<engine::AudioClip> clip;
    // Keys are not the resource names: "Shoot" plays the clip loaded as "ShootSound".
    if (soundClip == "StartWhistle")
        clip = _gameStartingWhistle;
    else if (soundClip == "GoalCheer")
        clip = _goalCheer;
    else if (soundClip == "Shoot")
        clip = _shootSound;
    else if (soundClip == "Tackle")
        clip = _tackleSound;
    // An unknown key leaves the clip empty and ends here without a sound.
    if (clip && _audioSrc) _audioSrc->PlayOneShot(clip, 1.0f, "AudioManager");
}

ENGINE_REFLECT(AudioManager) {}
