#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

/// Starts a continuous sound and fades it out on request.
class AmbienceAudioPlayer : public engine::Component {
public:
    bool playOnCreation = true;

    void OnCreate() override;
    void StartPlaying();
    /// Starts the fade-out and returns at once.
    void StopPlaying();

private:
    engine::Routine StopAudio();
    engine::Ref<engine::AudioSource> _audioSource;
};
