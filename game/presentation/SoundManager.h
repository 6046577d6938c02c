#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "game/presentation/AudioData.h"

#include <memory>
#include <vector>

/// Plays the short effects (kick, whistle, hit, clicks, pick-ups) by label on one source.
class SoundManager : public engine::Component {
public:
    static SoundManager* Instance() { return _instance.Get(); }

    std::vector<std::shared_ptr<AudioData>> audioData;
    engine::Ref<engine::AudioSource> effectsAudioSource;

    /// Every entry with the label, once each, in list order; a missing clip or source logs and ends the
    /// request.
    void PlayAudio(AudioLabel audioLabel);
    void OnCreate() override;

private:
    static inline engine::Ref<SoundManager> _instance;
};

/// Plays the outcome jingles and the footsteps by label on the ambience source.
class AmbienceManager : public engine::Component {
public:
    static AmbienceManager* Instance() { return _instance.Get(); }

    std::vector<std::shared_ptr<AudioData>> audioData;
    engine::Ref<engine::AudioSource> effectsAudioSource;

    void PlayAudio(AudioLabel audioLabel);
    void OnCreate() override;

private:
    static inline engine::Ref<AmbienceManager> _instance;
};
