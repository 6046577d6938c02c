/*
 * Simulates playback without making a sound. Requests are logged with the simulated time, and
 * accepted sounds are kept as one voice per source plus a flat list of one-shots. Time moves only
 * through Advance, which ages both groups and discards what has run past its clip's duration. A
 * looping voice with a non-zero duration stays until it is stopped or replaced.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <utility>

namespace engine {
void NullAudioBackend::Record(RequestKind kind, AudioSourceId source, const AudioClip* clip, float volume,
                              bool loop) {
    Request request;
    request.kind = kind;
    request.source = source;
    if (clip) request.clip = clip->name;
    request.volume = volume;
    request.loop = loop;
    request.time = _time;
    // Dropping 2048 entries at once means the remaining ones are shifted once per 2048 requests,
    // not on each request past the limit.
    if (_requests.size() >= kHistoryLimit) {
        const auto drop = static_cast<std::ptrdiff_t>(kHistoryLimit / 2);
        _requests.erase(_requests.begin(), _requests.begin() + drop);
        _dropped += kHistoryLimit / 2;
    }
    _requests.push_back(std::move(request));
}

void NullAudioBackend::PlayOneShot(AudioSourceId source, std::shared_ptr<const AudioClip> clip,
                                   float volume) {
    if (!clip) return;
    Record(RequestKind::OneShot, source, clip.get(), volume, false);
    Sound sound;
    sound.source = source;
    sound.clip = std::move(clip);
    sound.volume = volume;
    // A one-shot of zero duration is logged but never stored, so SoundingOneShots does not count
    // it.
    if (sound.Sounding()) _oneShots.push_back(std::move(sound));
}

void NullAudioBackend::Play(AudioSourceId source, std::shared_ptr<const AudioClip> clip, float volume,
                            bool loop) {
    if (!clip) return;
    Record(RequestKind::Play, source, clip.get(), volume, loop);
    Sound sound;
    sound.source = source;
    sound.clip = std::move(clip);
    sound.volume = volume;
    sound.loop = loop;
    // Assignment replaces the source's earlier voice, elapsed time included; its one-shots carry
    // on.
    _voices[source] = std::move(sound);
}

void NullAudioBackend::Stop(AudioSourceId source) {
    Record(RequestKind::Stop, source, nullptr, 0.0f, false);
    _voices.erase(source);
    std::erase_if(_oneShots, [source](const Sound& s) { return s.source == source; });
}

void NullAudioBackend::SetVolume(AudioSourceId source, float volume) {
    Record(RequestKind::SetVolume, source, nullptr, volume, false);
    if (const auto it = _voices.find(source); it != _voices.end()) it->second.volume = volume;
}

bool NullAudioBackend::IsPlaying(AudioSourceId source) const {
    const auto it = _voices.find(source);
    return it != _voices.end() && it->second.Sounding();
}

std::optional<float> NullAudioBackend::VoiceVolume(AudioSourceId source) const {
    // IsPlaying has already found the entry, so at() cannot throw.
    if (!IsPlaying(source)) return std::nullopt;
    return _voices.at(source).volume;
}

void NullAudioBackend::SetMasterVolume(float volume) {
    // Clamped before recording, so the history shows the level in effect: a request for 1.5 is
    // logged as 1.0.
    _master = std::clamp(volume, 0.0f, 1.0f);
    Record(RequestKind::SetMasterVolume, 0, nullptr, _master, false);
}

void NullAudioBackend::SetMuted(bool muted) {
    _muted = muted;
    Record(RequestKind::SetMuted, 0, nullptr, muted ? 1.0f : 0.0f, false);
}

void NullAudioBackend::Advance(double seconds) {
    if (seconds <= 0.0) return;
    _time += seconds;
    for (auto it = _voices.begin(); it != _voices.end();) {
        it->second.elapsed += seconds;
        it = it->second.Sounding() ? std::next(it) : _voices.erase(it);
    }
    for (Sound& s : _oneShots)
        s.elapsed += seconds;
    std::erase_if(_oneShots, [](const Sound& s) { return !s.Sounding(); });
}
} // namespace engine
