// The label players: list order, the error lines that end a request, the singleton rule, the
// fade-out, and the old string-keyed board.
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Assets.h"
#include "game/presentation/AmbienceAudioPlayer.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/SoundManager.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::ElementsAre;

namespace {

// Drives the label players and the older string-keyed board against the null audio backend and
// checks which clips it was asked to play. The fixture builds entries from recipe files and sound
// managers with a source already assigned, then reads the backend's one-shot requests back in
// order. Error lines and sound traces come from the recorder, so a test can tell a request that
// ended early from one that matched nothing. The fade tests watch the source itself, frame by
// frame.
class AudioPlayers : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
    }
    // Passing a null recipe leaves audioClip empty, which is how the tests make an entry whose
    // clip is missing.
    static std::shared_ptr<AudioData> Entry(AudioLabel label, const char* recipe) {
        auto d = std::make_shared<AudioData>();
        d->audioLabel = label;
        if (recipe) d->audioClip = Assets::Load<AudioClip>(recipe);
        return d;
    }
    // Filters out the other request kinds and keeps the order of the calls. It reads the backend's
    // list without clearing it, so a second call in the same test also returns the earlier clips.
    std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        for (const auto& r : Audio::Null()->Requests())
            if (r.kind == NullAudioBackend::RequestKind::OneShot) out.push_back(r.clip);
        return out;
    }
    // The source is assigned only after AddComponent returns. While another manager lives, the
    // returned one is already marked for destruction.
    SoundManager* MakeSoundManager() {
        auto* o = SceneObject::Create("Sounds");
        auto* src = o->AddComponent<AudioSource>();
        auto* sm = o->AddComponent<SoundManager>();
        sm->effectsAudioSource = src;
        return sm;
    }
};

TEST_F(AudioPlayers, EveryEntryOfTheLabelSoundsInListOrder) {
    auto* am = SceneObject::Create("Ambience")->AddComponent<AmbienceManager>();
    am->effectsAudioSource = am->sceneObject().AddComponent<AudioSource>();
    // The Win entry sits between the two Lose entries, so the expected pair proves both that other
    // labels are skipped and that the search goes on after its first match.
    am->audioData = {Entry(AudioLabel::Lose, "audio/Lose.recipe.json"),
                     Entry(AudioLabel::Win, "audio/Win.recipe.json"),
                     Entry(AudioLabel::Lose, "audio/OnHit.recipe.json")};
    AmbienceManager::Instance()->PlayAudio(AudioLabel::Lose);
    EXPECT_THAT(OneShots(), ElementsAre("Lose", "OnHit"));
    auto sounds = rec.TraceOf("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["player"], "AmbienceManager");
    EXPECT_EQ(sounds[0]["label"], "Lose");
}

TEST_F(AudioPlayers, MissingClipEndsTheRequestWhereItStands) {
    SoundManager* sm = MakeSoundManager();
    // The entry without a clip comes first and ends the request, so the valid second entry stays
    // silent. The swapped list further down lets Shoot sound before the same error.
    sm->audioData = {Entry(AudioLabel::Shoot, nullptr), Entry(AudioLabel::Shoot, "audio/Shoot.recipe.json")};
    sm->PlayAudio(AudioLabel::Shoot);
    EXPECT_TRUE(OneShots().empty());
    EXPECT_TRUE(rec.Logged("Sound Clip Is null"));
    // Without this the first request's error line would satisfy the last check.
    rec.logs.clear();
    sm->audioData = {Entry(AudioLabel::Shoot, "audio/Shoot.recipe.json"), Entry(AudioLabel::Shoot, nullptr)};
    sm->PlayAudio(AudioLabel::Shoot);
    EXPECT_THAT(OneShots(), ElementsAre("Shoot"));
    EXPECT_TRUE(rec.Logged("Sound Clip Is null"));
}

TEST_F(AudioPlayers, MissingSourceIsReportedOnlyWhenAnEntryMatches) {
    auto* sm = SceneObject::Create("S")->AddComponent<SoundManager>();
    sm->audioData = {Entry(AudioLabel::Whistle, "audio/Whistle.recipe.json")};
    // No entry carries OnHit, so the missing source goes unnoticed. The Whistle request finds an
    // entry and only then needs the source.
    sm->PlayAudio(AudioLabel::OnHit);
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    sm->PlayAudio(AudioLabel::Whistle);
    EXPECT_TRUE(rec.Logged("Audio Source Not Initialized"));
}

TEST_F(AudioPlayers, ALaterPlayerRemovesItselfAndADestroyedOneCountsAsAbsent) {
    SoundManager* first = MakeSoundManager();
    SoundManager* second = MakeSoundManager();
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_TRUE(second->IsDestroying());
    // The second manager has already given way, so once the first is gone the slot is free for the
    // third.
    Destroy(&first->sceneObject());
    RunFrames(1);
    SoundManager* third = MakeSoundManager();
    EXPECT_EQ(SoundManager::Instance(), third);
}

TEST_F(AudioPlayers, FadeOutFromFullVolumeIsSilentAfterOneFrameAndStoppedOnTheNext) {
    auto* o = SceneObject::Create("Crowd");
    auto* src = o->AddComponent<AudioSource>();
    src->clip = Assets::Load<AudioClip>("audio/Cheer1.recipe.json");
    // A looping source does not end by itself, so a stop seen later must come from the fade.
    src->loop = true;
    auto* p = o->AddComponent<AmbienceAudioPlayer>();
    p->StartPlaying();
    EXPECT_TRUE(src->IsPlaying());
    p->StopPlaying();
    // The first fade step runs inside StopPlaying, before any frame passes, while the stop itself
    // waits for the next check.
    EXPECT_FLOAT_EQ(src->volume, 0.0f);
    EXPECT_TRUE(src->IsPlaying());
    RunFrames(1);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioPlayers, FadeFromHalfVolumeHalvesEveryFrame) {
    auto* o = SceneObject::Create("Crowd");
    auto* src = o->AddComponent<AudioSource>();
    src->clip = Assets::Load<AudioClip>("audio/Cheer1.recipe.json");
    src->loop = true;
    src->volume = 0.5f;
    auto* p = o->AddComponent<AmbienceAudioPlayer>();
    p->StartPlaying();
    p->StopPlaying();
    EXPECT_FLOAT_EQ(src->volume, 0.25f);
    // At one halving per frame, 0.25 is down to 0.25 / 256, about 0.001, after eight frames, and
    // the source still plays until the ninth.
    RunFrames(8);
    EXPECT_TRUE(src->IsPlaying());
    RunFrames(1);
    EXPECT_FALSE(src->IsPlaying()) << "stopped on the tenth check, nine frames after the start";
}

TEST_F(AudioPlayers, OldBoardKeysAreCaseSensitive) {
    auto* o = SceneObject::Create("Board");
    o->AddComponent<AudioSource>();
    o->AddComponent<AudioManager>();
    RunFrames(1);
    AudioManager::ProvokePlayeSound("shoot");
    EXPECT_TRUE(OneShots().empty());
    AudioManager::ProvokePlayeSound("Shoot");
    // The key need not equal the clip's name: StartWhistle plays GameStartingWhistle.
    AudioManager::ProvokePlayeSound("StartWhistle");
    EXPECT_THAT(OneShots(), ElementsAre("ShootSound", "GameStartingWhistle"));
}

TEST_F(AudioPlayers, EveryLabelHasAShippedEntry) {
    // The bound is the highest label value, so a label added after 18 needs it raised to be
    // covered.
    for (int i = 0; i <= 18; ++i) {
        std::string name = AudioLabelName(static_cast<AudioLabel>(i));
        std::string err;
        auto d = Assets::Load<AudioData>("data/audio/" + name + ".asset.json", &err);
        ASSERT_TRUE(d) << err;
        EXPECT_EQ(static_cast<int>(d->audioLabel), i);
        EXPECT_TRUE(d->audioClip) << name;
    }
}

} // namespace
