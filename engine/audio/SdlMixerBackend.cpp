/*
 * Plays clips through SDL_mixer. Open starts the device and admits one instance at a time, since
 * the mixer's state is global. A play request converts the clip to the device's format, caches the
 * result under the clip's address and starts it on a free channel. _channels remembers the source
 * and chunk last given to a channel, while _voices maps a source to the channel of its Play sound,
 * so one-shots appear only in the former. Advance must be called regularly for unused conversions
 * to be released.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
// Set only when Open succeeds and cleared by the destructor, so a failed attempt can be repeated.
bool gOpen = false;

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

Result<std::unique_ptr<SdlMixerBackend>> SdlMixerBackend::Open(int frequency, int bufferFrames) {
    if (gOpen) {
        Error error{"audio: the mixer is already open"};
        return error;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Error error{std::string("audio: no audio system (") + SDL_GetError() + ")"};
        return error;
    }
    if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, bufferFrames) != 0) {
        // The audio system stays up: shutting it down waits for SDL's thread that watches for new
        // devices, a tenth of a second in the window's start-up on a machine without sound.
        Error error{std::string("audio: no output device (") + Mix_GetError() + ")"};
        return error;
    }
    // The device may run at other settings than those asked for; clips are converted to what is
    // reported here.
    int actualFrequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&actualFrequency, &format, &channels) == 0) {
        Error error{std::string("audio: the device gave no format (") + Mix_GetError() + ")"};
        // No backend object exists yet whose destructor would do this, so the mixer and audio
        // system are closed by hand.
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error;
    }
    gOpen = true;
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(actualFrequency, format, channels));
}

SdlMixerBackend::SdlMixerBackend(int frequency, unsigned short format, int channels)
    : _frequency(frequency), _format(format), _deviceChannels(channels) {
    // Sized to the count the mixer really allocated, so an index into _channels is also a mixer
    // channel number.
    _channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)));
    ApplyMaster();
}

SdlMixerBackend::~SdlMixerBackend() {
    // Channels must stop first, because the mixer reads directly from the chunks freed next.
    Mix_HaltChannel(-1);
    for (auto& [clip, converted] : _converted)
        Mix_FreeChunk(converted.chunk);
    _converted.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

// Converts a clip on first use and returns the cached chunk afterwards. A failure sets _lastError,
// returns null and caches nothing, so the next request tries again.
Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (const auto it = _converted.find(clip.get()); it != _converted.end()) return it->second.chunk;
    if (clip->Samples().empty() || clip->channels <= 0 || clip->sampleRate <= 0) {
        _lastError = "audio: clip \"" + clip->name + "\" is empty";
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate, _format,
                          static_cast<Uint8>(_deviceChannels), _frequency) < 0) {
        _lastError = "audio: cannot convert clip \"" + clip->name + "\" (" + SDL_GetError() + ")";
        return nullptr;
    }
    Converted converted;
    const std::size_t bytes = clip->Samples().size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the source bytes.
    converted.data.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(converted.data.data(), clip->Samples().data(), bytes);
    cvt.buf = converted.data.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        _lastError = "audio: cannot convert clip \"" + clip->name + "\" (" + SDL_GetError() + ")";
        return nullptr;
    }
    converted.data.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The chunk points into converted.data without copying it, so that buffer must outlive the
    // chunk.
    converted.chunk = Mix_QuickLoad_RAW(converted.data.data(), static_cast<Uint32>(converted.data.size()));
    if (!converted.chunk) {
        _lastError = "audio: cannot make a mixer chunk for \"" + clip->name + "\" (" + Mix_GetError() + ")";
        return nullptr;
    }
    // Holding the clip keeps its address, the map key, from being reused by another clip while
    // this entry exists.
    converted.clip = clip;
    Mix_Chunk* chunk = converted.chunk;
    _converted.emplace(clip.get(), std::move(converted));
    return chunk;
}

int SdlMixerBackend::FreeChannel() {
    for (std::size_t i = 0; i < _channels.size(); ++i)
        if (Mix_Playing(static_cast<int>(i)) == 0) return static_cast<int>(i);
    const int count = static_cast<int>(_channels.size());
    if (count >= kMaxChannels) return -1;
    // Doubles the channels up to kMaxChannels. The first new channel has the old count as its
    // index: growing from 8 to 16 returns 8.
    const int grown = Mix_AllocateChannels(std::min(kMaxChannels, std::max(1, count * 2)));
    _channels.resize(static_cast<std::size_t>(grown));
    return grown > count ? count : -1;
}

int SdlMixerBackend::Start(AudioSourceId source, const std::shared_ptr<const AudioClip>& clip, float volume,
                           bool loop) {
    if (!clip) return -1;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    const int channel = FreeChannel();
    if (channel < 0) {
        _lastError =
            "audio: all " + std::to_string(kMaxChannels) + " channels busy; \"" + clip->name + "\" dropped";
        return -1;
    }
    // The channel's previous voice has finished; its source must not think it still owns it.
    std::erase_if(_voices, [channel](const auto& entry) { return entry.second == channel; });
    // Set before playing, so the sound does not begin at the level left by the channel's previous
    // user.
    Mix_Volume(channel, ToMixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        _lastError = "audio: cannot play \"" + clip->name + "\" (" + Mix_GetError() + ")";
        return -1;
    }
    _channels[static_cast<std::size_t>(channel)] = ChannelUse{source, chunk};
    return channel;
}

void SdlMixerBackend::PlayOneShot(AudioSourceId source, std::shared_ptr<const AudioClip> clip, float volume) {
    Start(source, clip, volume, false);
}

void SdlMixerBackend::Play(AudioSourceId source, std::shared_ptr<const AudioClip> clip, float volume,
                           bool loop) {
    // Halting first frees the channel for Start to reuse. If Start then fails, the source has no
    // voice; the old one is not restored.
    if (const auto it = _voices.find(source); it != _voices.end()) {
        Mix_HaltChannel(it->second);
        _voices.erase(it);
    }
    const int channel = Start(source, clip, volume, loop);
    if (channel >= 0) _voices[source] = channel;
}

void SdlMixerBackend::Stop(AudioSourceId source) {
    // Scans the channels and not just _voices, because this is the only record of a source's
    // one-shots.
    for (std::size_t i = 0; i < _channels.size(); ++i) {
        if (_channels[i].chunk && _channels[i].source == source) {
            Mix_HaltChannel(static_cast<int>(i));
            _channels[i] = ChannelUse{};
        }
    }
    _voices.erase(source);
}

void SdlMixerBackend::SetVolume(AudioSourceId source, float volume) {
    if (const auto it = _voices.find(source); it != _voices.end())
        Mix_Volume(it->second, ToMixVolume(volume));
}

bool SdlMixerBackend::IsPlaying(AudioSourceId source) const {
    const auto it = _voices.find(source);
    return it != _voices.end() && Mix_Playing(it->second) != 0;
}

void SdlMixerBackend::SetMasterVolume(float volume) {
    _master = std::clamp(volume, 0.0f, 1.0f);
    ApplyMaster();
}

void SdlMixerBackend::SetMuted(bool muted) {
    _muted = muted;
    ApplyMaster();
}

void SdlMixerBackend::ApplyMaster() {
    // Muting leaves _master untouched, so unmuting restores the level, including one set while
    // muted.
    Mix_MasterVolume(_muted ? 0 : ToMixVolume(_master));
}

void SdlMixerBackend::Advance(double) {
    // Let go of converted clips that nobody else holds any more and that no channel plays.
    for (auto it = _converted.begin(); it != _converted.end();) {
        // The cache's own reference counts as one, so only a higher count means somebody else
        // holds the clip.
        bool inUse = it->second.clip.use_count() > 1;
        for (std::size_t i = 0; !inUse && i < _channels.size(); ++i)
            inUse = _channels[i].chunk == it->second.chunk && Mix_Playing(static_cast<int>(i)) != 0;
        if (inUse) {
            ++it;
            continue;
        }
        // Clears leftover records before the chunk is freed; a later chunk could get the same
        // address and seem to belong to these channels.
        for (ChannelUse& use : _channels)
            if (use.chunk == it->second.chunk) use = ChannelUse{};
        Mix_FreeChunk(it->second.chunk);
        it = _converted.erase(it);
    }
}
} // namespace engine
