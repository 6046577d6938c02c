#include "engine/audio/AudioBackendFactory.h"
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace engine {
namespace {
// SDL's dummy driver plays into nothing at the real rate, so the mixer runs for real without a
// sound card; an unknown driver stands for a machine without sound.
class SdlMixerBackendTest : public testing::Test {
protected:
    void UseDriver(const char* name) { SDL_setenv("SDL_AUDIODRIVER", name, 1); }
    void TearDown() override { SDL_setenv("SDL_AUDIODRIVER", "", 1); }
};

std::shared_ptr<const AudioClip> Tone(const char* name, double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.1));
    return std::make_shared<const AudioClip>(name, 22050, 1, std::move(samples));
}

TEST_F(SdlMixerBackendTest, PlaysLoopsAndOneShotsAndStops) {
    UseDriver("dummy");
    auto opened = SdlMixerBackend::Open();
    ASSERT_TRUE(opened) << opened.GetError().message;
    std::unique_ptr<SdlMixerBackend> mixer = std::move(*opened);
    EXPECT_GT(mixer->DeviceFrequency(), 0);

    const auto loop = Tone("Loop", 0.2);
    mixer->Play(1, loop, 0.8f, true);
    EXPECT_TRUE(mixer->IsPlaying(1));
    mixer->SetVolume(1, 0.3f);

    // More one-shots at once than the mixer starts with: it grows its channels.
    const auto blip = Tone("Blip", 2.0);
    for (int i = 0; i < SdlMixerBackend::kInitialChannels + 4; ++i)
        mixer->PlayOneShot(2, blip, 0.5f);
    EXPECT_GT(mixer->ChannelCount(), SdlMixerBackend::kInitialChannels);
    EXPECT_TRUE(mixer->LastError().empty()) << mixer->LastError();
    // The loop kept its channel through all that.
    EXPECT_TRUE(mixer->IsPlaying(1));

    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(mixer->IsPlaying(1));
    mixer->Stop(1);
    EXPECT_FALSE(mixer->IsPlaying(1));

    mixer->SetMasterVolume(0.5f);
    mixer->SetMuted(true);
    EXPECT_FLOAT_EQ(mixer->MasterVolume(), 0.5f);
    EXPECT_TRUE(mixer->Muted());
    mixer->Stop(2);
}

TEST_F(SdlMixerBackendTest, AVoiceEndsAfterItsClip) {
    UseDriver("dummy");
    auto opened = SdlMixerBackend::Open();
    ASSERT_TRUE(opened) << opened.GetError().message;
    std::unique_ptr<SdlMixerBackend> mixer = std::move(*opened);
    mixer->Play(5, Tone("Short", 0.05), 1.0f, false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer->IsPlaying(5) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(mixer->IsPlaying(5));
    // Nobody holds the clip any more and it is not playing: its converted copy is let go.
    mixer->Advance(0.016);
}

// A window's run opens the device on a thread of its own while the window is made: the next Create
// takes that mixer, and one nobody took is closed, so the device can be opened again.
TEST_F(SdlMixerBackendTest, ADeviceOpenedInTheBackgroundGoesToTheNextCreateOrIsClosed) {
    UseDriver("dummy");
    AudioBackendFactory::OpenDeviceInBackground();
    AudioBackendFactory::OpenDeviceInBackground(); // one opening at a time
    std::string error;
    std::unique_ptr<AudioBackend> backend = AudioBackendFactory::Create(false, error);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->Name(), "sdl-mixer") << error;
    EXPECT_TRUE(error.empty()) << error;
    backend.reset();

    AudioBackendFactory::OpenDeviceInBackground();
    AudioBackendFactory::ForgetBackgroundOpen();
    auto opened = SdlMixerBackend::Open();
    EXPECT_TRUE(opened) << "the mixer nobody took was closed: " << opened.GetError().message;
    AudioBackendFactory::ForgetBackgroundOpen(); // nothing under way: nothing to do
}

TEST_F(SdlMixerBackendTest, WithoutADeviceTheGameFallsBackToSilence) {
    UseDriver("no-such-driver");
    auto opened = SdlMixerBackend::Open();
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.GetError().message.find("audio:"), std::string::npos) << opened.GetError().message;

    std::string error;

    std::unique_ptr<AudioBackend> backend = AudioBackendFactory::Create(false, error);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->Name(), "null");
    EXPECT_NE(error.find("sound is off"), std::string::npos) << error;

    backend = AudioBackendFactory::Create(true, error);
    EXPECT_EQ(backend->Name(), "null");
    EXPECT_TRUE(error.empty()) << error;
}
} // namespace
} // namespace engine
