#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string_view>

namespace engine {

/// A sound emitter on a scene object: one voice (Play/Stop, optional loop) and any number of
/// overlapping one-shots.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    /// Starts the clip when the source is first enabled.
    bool playOnCreate = false;

    /// Plays `clip` from its start on the source's voice.
    void Play();
    void Stop();
    bool IsPlaying() const;
    /// Plays a clip once on top of whatever the source plays. `requester` and `label` name the
    /// request in the trace (the source itself and the clip name by default).
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f,
                     std::string_view requester = {}, std::string_view label = {});
    void SetVolume(float v);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool _autoPlayed = false;
};

} // namespace engine
