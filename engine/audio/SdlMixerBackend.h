#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"

#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {
/// Plays through SDL_mixer. Each sound takes a mixer channel of its own, so one-shots overlap;
/// when every channel is busy the channel count doubles (up to kMaxChannels). Clips are converted
/// to the device's format on first use and kept while they are alive.
class SdlMixerBackend : public AudioBackend {
public:
    static constexpr int kInitialChannels = 16;
    static constexpr int kMaxChannels = 256;

    /// Opens the default output device. Without one (or with the mixer already open) the error says
    /// why; the caller then plays silently through the null back end.
    static Result<std::unique_ptr<SdlMixerBackend>> Open(int frequency = 44100, int bufferFrames = 1024);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    std::string_view Name() const override { return "sdl-mixer"; }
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

    int ChannelCount() const { return static_cast<int>(_channels.size()); }
    /// The device format the mixer runs at.
    int DeviceFrequency() const { return _frequency; }
    int DeviceChannels() const { return _deviceChannels; }
    /// The last sound that could not be started, for the caller's log; empty if none.
    const std::string& LastError() const { return _lastError; }

private:
    SdlMixerBackend(int frequency, unsigned short format, int channels);

    struct Converted {
        std::shared_ptr<const AudioClip> clip;
        std::vector<unsigned char> data;
        Mix_Chunk* chunk = nullptr;
    };
    struct ChannelUse {
        AudioSourceId source = 0;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int Start(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
    int FreeChannel();
    void ApplyMaster();

    int _frequency;
    unsigned short _format;
    int _deviceChannels;
    float _master = 1.0f;
    bool _muted = false;
    std::string _lastError;
    std::unordered_map<const AudioClip*, Converted> _converted;
    std::vector<ChannelUse> _channels;
    std::unordered_map<AudioSourceId, int> _voices;
};
} // namespace engine
