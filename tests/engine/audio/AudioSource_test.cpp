// The audio source component on the recording back end: overlapping one-shots in order, the voice,
// clips loaded as assets, requests in the trace.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Assets.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Fixture that runs the base set-up first and then points persistent data at the temporary
// directory, so the settings file written by the volume test lands there and not in a real user
// folder.
class AudioSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
    }
};

TEST_F(AudioSourceTest, OneShotsOverlapAndAreRecordedInOrder) {
    auto* src = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    auto kick = Assets::Load<AudioClip>("audio/Shoot.recipe.json");
    auto whistle = Audio::LoadClip("GameStartingWhistle");
    ASSERT_TRUE(kick);
    ASSERT_TRUE(whistle);
    src->PlayOneShot(kick, 1.0f, "SoundManager", "Shoot");
    src->PlayOneShot(whistle);
    src->PlayOneShot(kick);
    NullAudioBackend* null = Audio::Null();
    ASSERT_NE(null, nullptr) << "tests never open the sound device";
    std::vector<NullAudioBackend::Request> r;
    // The recorder logs other kinds of request too, such as volume changes, so only the one-shots
    // are kept and the indexes below count plays alone.
    for (const auto& q : null->Requests())
        if (q.kind == NullAudioBackend::RequestKind::OneShot) r.push_back(q);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].clip, "Shoot");
    EXPECT_EQ(r[1].clip, "GameStartingWhistle");
    EXPECT_EQ(r[2].clip, "Shoot");
    auto sounds = rec.TraceOf("sound");
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0]["player"], "SoundManager");
    EXPECT_EQ(sounds[0]["label"], "Shoot");
    // This play was given no player or label, so the trace entry is recognised by its clip name.
    EXPECT_EQ(sounds[1]["clip"], "GameStartingWhistle");
}

TEST_F(AudioSourceTest, VoicePlaysForTheClipLengthUnlessLooping) {
    auto* src = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    src->clip = Assets::Load<AudioClip>("audio/ButtonClick.recipe.json");
    ASSERT_TRUE(src->clip);
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    // The extra 0.1 seconds puts the clock past the clip's end even though time moves in whole
    // frames.
    RunSeconds(src->clip->Duration() + 0.1);
    EXPECT_FALSE(src->IsPlaying());
    src->loop = true;
    src->Play();
    // Three clip lengths would have ended a voice that does not loop.
    RunSeconds(src->clip->Duration() * 3);
    EXPECT_TRUE(src->IsPlaying());
    src->sceneObject().SetActive(false);
    EXPECT_FALSE(src->IsPlaying()) << "a disabled source falls silent";
}

TEST_F(AudioSourceTest, BadRecipeIsALoadErrorAndTheGameGoesOn) {
    std::string dir = TempDir();
    std::filesystem::create_directories(dir + "/resources");
    // The text is well-formed JSON, so the load has to fail on the recipe's content and not on its
    // syntax.
    std::ofstream(dir + "/resources/Broken.recipe.json") << R"({"layers": [{"oscillator": "kazoo"}]})";
    // Resource names are looked up in the resources folder under this root, which is why the
    // broken recipe was written there.
    Paths::SetAssetRoot(dir);
    EXPECT_EQ(Audio::LoadClip("Broken"), nullptr);
    EXPECT_TRUE(rec.Logged("Broken"));
    EXPECT_EQ(Audio::LoadClip("Nothing"), nullptr);
    auto* src = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    src->Play(); // no clip: a warning, no crash
    RunFrames(2);
}

TEST_F(AudioSourceTest, VolumeAndMuteArePersistedOutsideTheSave) {
    Audio::SetMasterVolume(0.25f);
    Audio::SetMuted(true);
    Audio::Shutdown();
    // Read after the shutdown, so the values must outlast the audio back end that was running when
    // they were set.
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0.25f);
    EXPECT_TRUE(Audio::Muted());
    EXPECT_TRUE(std::filesystem::exists(Paths::PersistentDataPath() + "/settings-audio.json"));
}

} // namespace
