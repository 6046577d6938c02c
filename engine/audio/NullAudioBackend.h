#pragma once

#include "engine/audio/AudioBackend.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {
/// Plays nothing, remembers what was asked: for headless runs and tests. Requests are recorded in
/// order (the most recent ones: a long headless run must not grow without bound), and sounds "play"
/// for their clip's duration of the time given to Advance.
class NullAudioBackend : public AudioBackend {
public:
    enum class RequestKind { OneShot, Play, Stop, SetVolume, SetMasterVolume, SetMuted };

    struct Request {
        RequestKind kind = RequestKind::OneShot;
        AudioSourceId source = 0;
        /// Empty for requests without a clip.
        std::string clip;
        /// The volume asked for (master volume for SetMasterVolume, 1 or 0 for SetMuted).
        float volume = 1.0f;
        bool loop = false;
        /// Simulated seconds when it was asked.
        double time = 0.0;
    };

    std::string_view Name() const override { return "null"; }
    void PlayOneShot(AudioSourceId source, std::shared_ptr<const AudioClip> clip, float volume) override;
    void Play(AudioSourceId source, std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void Stop(AudioSourceId source) override;
    void SetVolume(AudioSourceId source, float volume) override;
    bool IsPlaying(AudioSourceId source) const override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return _master; }
    void SetMuted(bool muted) override;
    bool Muted() const override { return _muted; }
    void Advance(double seconds) override;

    /// At most this many requests are kept; past it the older half is dropped, so at least half as
    /// many of the latest remain.
    static constexpr std::size_t kHistoryLimit = 4096;

    /// The recorded requests, oldest first.
    const std::vector<Request>& Requests() const { return _requests; }
    /// How many older requests were dropped to keep the history bounded.
    std::size_t DroppedRequests() const { return _dropped; }
    void ClearRequests() { _requests.clear(); }
    double Time() const { return _time; }
    /// One-shots still sounding, from every source.
    std::size_t SoundingOneShots() const { return _oneShots.size(); }
    /// The volume of a sounding voice.
    std::optional<float> VoiceVolume(AudioSourceId source) const;

private:
    struct Sound {
        AudioSourceId source = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        bool loop = false;
        double elapsed = 0.0;

        bool Sounding() const { return clip && (loop ? clip->Duration() > 0.0 : elapsed < clip->Duration()); }
    };

    void Record(RequestKind kind, AudioSourceId source, const AudioClip* clip, float volume, bool loop);

    std::vector<Request> _requests;
    std::size_t _dropped = 0;
    std::unordered_map<AudioSourceId, Sound> _voices;
    std::vector<Sound> _oneShots;
    float _master = 1.0f;
    bool _muted = false;
    double _time = 0.0;
};
} // namespace engine
