#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

/// A sound emitter on a scene object: one voice (Play/Stop, optional loop) and any number of
/// overlapping one-shots.
class AudioSource : public Component {
public:
    AudioSource() { ++_made; }
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    /// How many sources were ever made in this process: a caller that remembers it knows, without
    /// a search of the scenes, whether any source can have appeared since.
    static std::uint64_t MadeCount() { return _made; }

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
    static inline std::uint64_t _made = 0;
    bool _autoPlayed = false;
};

} // namespace engine
