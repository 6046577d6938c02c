#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
/// Who asks for sound: an audio source (usually a scene object's id).
using AudioSourceId = std::uint64_t;

/// Where sound goes. A source has at most one voice (Play) and any number of one-shots, which
/// overlap each other and the voice. Volumes are linear, 0..1; the master volume and mute apply
/// on top of every sound, including those already playing. Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// "sdl-mixer" or "null".
    virtual std::string_view Name() const = 0;

    /// Starts clip once on top of whatever plays, at volume; never cuts another sound off.
    virtual void PlayOneShot(AudioSourceId source, std::shared_ptr<const AudioClip> clip, float volume) = 0;
    /// Starts the source's voice from the clip's start, replacing the voice it had.
    virtual void Play(AudioSourceId source, std::shared_ptr<const AudioClip> clip, float volume,
                      bool loop) = 0;
    /// Silences the source: its voice and its one-shots.
    virtual void Stop(AudioSourceId source) = 0;
    /// Changes the volume of the source's voice while it plays.
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    /// Whether the source's voice still sounds (one-shots do not count).
    virtual bool IsPlaying(AudioSourceId source) const = 0;

    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual bool Muted() const = 0;

    /// Called once a frame with the real time that passed; lets the back end retire finished
    /// sounds (and, for the null back end, is the only clock).
    virtual void Advance(double seconds) = 0;
};
} // namespace engine
