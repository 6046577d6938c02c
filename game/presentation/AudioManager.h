#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

/// An older sound board: five clips loaded by resource name, played by a string key.
class AudioManager : public engine::Component {
public:
    static inline std::shared_ptr<engine::AudioClip> _gameMusic, _gameStartingWhistle, _goalCheer,
        _shootSound, _tackleSound;

    void OnStart() override;
    static void ProvokePlayeSound(const std::string& soundClip) { PlayeSound(soundClip); }

private:
    static void PlayeSound(const std::string& soundClip);
    static inline engine::Ref<engine::AudioSource> _audioSrc;
};
