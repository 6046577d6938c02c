/*
 * Drives the recording back end by hand: requests go in, Advance moves its clock, and the tests
 * read back the history and what would still be sounding. No real time passes, so clip ends can be
 * checked to the hundredth of a second. Each source has one voice, replaced by Play, and any
 * number of overlapping one-shots counted apart from it.
 */
#include "engine/audio/NullAudioBackend.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {
using Kind = NullAudioBackend::RequestKind;

// At 1000 Hz mono one sample lasts a millisecond, so 0.2 seconds is 200 samples.
std::shared_ptr<const AudioClip> Clip(const char* name, double seconds) {
    return std::make_shared<const AudioClip>(
        name, 1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 1));
}

TEST(NullAudioBackendTest, RecordsEveryRequestInOrder) {
    NullAudioBackend audio;
    const auto kick = Clip("Kick", 0.2);
    const auto music = Clip("Music", 2.0);
    audio.PlayOneShot(7, kick, 0.5f);
    audio.Advance(0.1);
    audio.Play(9, music, 0.8f, true);
    audio.SetVolume(9, 0.25f);
    audio.Stop(9);
    audio.SetMasterVolume(1.5f);
    audio.SetMuted(true);
    audio.PlayOneShot(7, nullptr, 1.0f); // nothing to play: not a request

    const auto& r = audio.Requests();
    // Eight calls were made, but moving the clock and playing a null clip leave no entry.
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].kind, Kind::OneShot);
    EXPECT_EQ(r[0].clip, "Kick");
    EXPECT_EQ(r[0].source, 7u);
    EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
    EXPECT_DOUBLE_EQ(r[0].time, 0.0);
    EXPECT_EQ(r[1].kind, Kind::Play);
    EXPECT_EQ(r[1].clip, "Music");
    EXPECT_TRUE(r[1].loop);
    // Requests are stamped with the sum of the Advance steps so far.
    EXPECT_DOUBLE_EQ(r[1].time, 0.1);
    EXPECT_EQ(r[2].kind, Kind::SetVolume);
    EXPECT_FLOAT_EQ(r[2].volume, 0.25f);
    EXPECT_EQ(r[3].kind, Kind::Stop);
    EXPECT_EQ(r[3].source, 9u);
    EXPECT_EQ(r[4].kind, Kind::SetMasterVolume);
    EXPECT_FLOAT_EQ(r[4].volume, 1.0f); // clamped
    EXPECT_EQ(r[5].kind, Kind::SetMuted);
    EXPECT_TRUE(audio.Muted());
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
}

TEST(NullAudioBackendTest, HistoryStaysBoundedAndKeepsTheLatest) {
    NullAudioBackend audio;
    const auto kick = Clip("Kick", 0.01);
    // Three times the limit and a little more, so old entries must be dropped more than once.
    const std::size_t total = NullAudioBackend::kHistoryLimit * 3 + 17;
    for (std::size_t i = 0; i < total; ++i)
        audio.PlayOneShot(static_cast<AudioSourceId>(i + 1), kick, 1.0f);
    const auto& r = audio.Requests();
    EXPECT_LE(r.size(), NullAudioBackend::kHistoryLimit);
    EXPECT_GE(r.size(), NullAudioBackend::kHistoryLimit / 2);
    // Each request is either kept or counted as dropped.
    EXPECT_EQ(r.size() + audio.DroppedRequests(), total);
    // The newest request is last and the kept ones are the latest, in order.
    EXPECT_EQ(r.back().source, total);
    // Sources are numbered from 1, so if 100 were sent and 30 kept, the oldest kept one would be
    // 71.
    EXPECT_EQ(r.front().source, total - r.size() + 1);
}

TEST(NullAudioBackendTest, OneShotsOverlapAndEndWithTheirClips) {
    NullAudioBackend audio;
    const auto shortClip = Clip("Short", 0.3);
    const auto longClip = Clip("Long", 1.0);
    audio.Play(1, longClip, 1.0f, false);
    audio.PlayOneShot(1, shortClip, 1.0f);
    audio.PlayOneShot(1, shortClip, 1.0f);
    audio.PlayOneShot(2, longClip, 1.0f);
    // Nothing cut anything off.
    EXPECT_EQ(audio.SoundingOneShots(), 3u);
    // The voice is not among the three one-shots counted above.
    EXPECT_TRUE(audio.IsPlaying(1));

    audio.Advance(0.29);
    EXPECT_EQ(audio.SoundingOneShots(), 3u);
    audio.Advance(0.02);
    // At 0.31 seconds both short clips have ended and source 2's long one remains.
    EXPECT_EQ(audio.SoundingOneShots(), 1u);

    // Stopping a source silences its voice and its one-shots, no one else's.
    audio.PlayOneShot(1, shortClip, 1.0f);
    audio.Stop(1);
    EXPECT_FALSE(audio.IsPlaying(1));
    EXPECT_EQ(audio.SoundingOneShots(), 1u);
    audio.Advance(1.0);
    EXPECT_EQ(audio.SoundingOneShots(), 0u);
}

TEST(NullAudioBackendTest, IsPlayingFollowsDurationAndLoop) {
    NullAudioBackend audio;
    const auto jingle = Clip("Jingle", 0.5);
    audio.Play(3, jingle, 1.0f, false);
    audio.Play(4, jingle, 0.6f, true);
    EXPECT_FALSE(audio.IsPlaying(5));

    audio.Advance(0.49);
    EXPECT_TRUE(audio.IsPlaying(3));
    audio.Advance(0.01);
    // 0.49 and 0.01 make 0.5: a clip that has reached its exact length has ended.
    EXPECT_FALSE(audio.IsPlaying(3));
    audio.Advance(10.0);
    EXPECT_TRUE(audio.IsPlaying(4));
    ASSERT_TRUE(audio.VoiceVolume(4));
    EXPECT_FLOAT_EQ(*audio.VoiceVolume(4), 0.6f);
    audio.SetVolume(4, 0.1f);
    EXPECT_FLOAT_EQ(*audio.VoiceVolume(4), 0.1f);

    // Play again restarts from the clip's start, replacing the voice.
    audio.Play(3, jingle, 1.0f, false);
    audio.Advance(0.3);
    EXPECT_TRUE(audio.IsPlaying(3));
    // Replaces the looping voice with one that plays once, so it ends within the 0.6 seconds that
    // follow.
    audio.Play(4, jingle, 1.0f, false);
    audio.Advance(0.6);
    EXPECT_FALSE(audio.IsPlaying(4));
    // An ended voice has no volume to report, not a volume of zero.
    EXPECT_FALSE(audio.VoiceVolume(4));
}
} // namespace
} // namespace engine
