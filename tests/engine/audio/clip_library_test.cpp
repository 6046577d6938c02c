#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipStats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {
namespace fs = std::filesystem;

class ClipLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        _root = fs::path(VANTORO_BINARY_DIR) / "test-output" / "clip-library" /
                testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(_root);
        fs::create_directories(_root / "audio");
        fs::create_directories(_root / "resources");
    }

    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(_root / relative) << text;
    }

    fs::path _root;
};

const char* kBeep = R"({"layers": [{"type": "tone", "wave": "sine", "frequency": 880, "duration": 0.25}]})";

TEST_F(ClipLibraryTest, LoadsByNameAndByPathAndKeepsWhatItMade) {
    Write("resources/Beep.recipe.json", kBeep);
    Write("audio/Kick.recipe.json", kBeep);
    ClipLibrary library(_root);

    const ClipLibrary::Result byName = library.LoadResource("Beep");
    ASSERT_TRUE(byName) << byName.error;
    EXPECT_EQ(byName.clip->name, "Beep");
    EXPECT_NEAR(byName.clip->Duration(), 0.25, 1e-6);
    EXPECT_EQ(byName.clip->sampleRate, 44100);
    EXPECT_EQ(byName.clip->channels, 1);

    const ClipLibrary::Result byPath = library.LoadPath("audio/Kick.recipe.json");
    ASSERT_TRUE(byPath) << byPath.error;
    EXPECT_EQ(byPath.clip->name, "Kick");

    // The same file by either route is the same clip, made once.
    EXPECT_EQ(library.LoadResource("Beep").clip, byName.clip);
    EXPECT_EQ(library.LoadPath("resources/./Beep.recipe.json").clip, byName.clip);
    EXPECT_EQ(library.CachedCount(), 2u);

    // Cleared, an edited recipe is read again.
    Write("resources/Beep.recipe.json",
          R"({"layers": [{"type": "tone", "wave": "sine", "frequency": 880, "duration": 0.5}]})");
    EXPECT_NEAR(library.LoadResource("Beep").clip->Duration(), 0.25, 1e-6);
    library.Clear();
    EXPECT_NEAR(library.LoadResource("Beep").clip->Duration(), 0.5, 1e-6);
}

TEST_F(ClipLibraryTest, BadRecipesComeBackAsErrorsNamingFileAndField) {
    Write("audio/Broken.recipe.json", R"({"layers": [{"type": "tone", "wave": "sqare", "duration": 1}]})");
    Write("audio/Garbage.recipe.json", std::string("\x00\xff{{", 4));
    Write("audio/Empty.recipe.json", "");
    ClipLibrary library(_root);

    struct Case {
        std::string path;
        std::string expected;
    };
    for (const Case& c :
         {Case{"audio/Broken.recipe.json", "audio/Broken.recipe.json: layers[0].wave: unknown oscillator"},
          Case{"audio/Garbage.recipe.json", "audio/Garbage.recipe.json: not valid JSON"},
          Case{"audio/Empty.recipe.json", "audio/Empty.recipe.json: not valid JSON"},
          Case{"audio/Missing.recipe.json", "audio/Missing.recipe.json: no such recipe file"},
          Case{"audio/Kick.wav", "audio/Kick.wav: not a recipe"},
          Case{"../outside.recipe.json", "not a path inside the asset folder"},
          Case{"/etc/passwd.recipe.json", "not a path inside the asset folder"}}) {
        const ClipLibrary::Result result = library.LoadPath(c.path);
        EXPECT_FALSE(result) << c.path;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
    for (const char* name : {"", "../Secret", "a/b", ".."}) {
        const ClipLibrary::Result result = library.LoadResource(name);
        EXPECT_FALSE(result) << name;
        EXPECT_NE(result.error.find("not a resource name"), std::string::npos) << result.error;
    }
    // A failure is remembered with its message, so it is reported the same way each time.
    EXPECT_EQ(library.LoadPath("audio/Broken.recipe.json").error,
              library.LoadPath("audio/Broken.recipe.json").error);
}

TEST_F(ClipLibraryTest, RefusesOversizedFiles) {
    Write("audio/Huge.recipe.json", std::string(2u << 20, ' '));
    ClipLibrary library(_root);
    const ClipLibrary::Result result = library.LoadPath("audio/Huge.recipe.json");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("too large"), std::string::npos) << result.error;
}

// Every sound the game asks for by label, and every clip it loads by name.
struct Shipped {
    const char* path;
    double minSeconds;
    double maxSeconds;
    bool loop;
};

class ShippedSoundTest : public testing::TestWithParam<Shipped> {
protected:
    static ClipLibrary& Library() {
        static ClipLibrary library(VANTORO_ASSET_DIR);
        return library;
    }
};

void PrintTo(const Shipped& s, std::ostream* os) {
    *os << s.path;
}

TEST_P(ShippedSoundTest, LoadsAndIsNeitherSilentNorClipped) {
    const Shipped& s = GetParam();
    const ClipLibrary::Result result = Library().LoadPath(s.path);
    ASSERT_TRUE(result) << result.error;
    const ClipStats stats = ClipStats::Measure(*result.clip);
    EXPECT_FALSE(stats.Silent()) << s.path;
    EXPECT_FALSE(stats.Clipped()) << s.path;
    EXPECT_GT(stats.RmsDb(), -40.0) << s.path;
    EXPECT_GE(result.clip->Duration(), s.minSeconds) << s.path;
    EXPECT_LE(result.clip->Duration(), s.maxSeconds) << s.path;
    EXPECT_EQ(result.clip->loopable, s.loop) << s.path;
}

INSTANTIATE_TEST_SUITE_P(Labels, ShippedSoundTest,
                         testing::Values(Shipped{"audio/Shoot.recipe.json", 0.1, 1.0, false},
                                         Shipped{"audio/Whistle.recipe.json", 0.4, 2.0, false},
                                         Shipped{"audio/Lose.recipe.json", 1.0, 4.0, false},
                                         Shipped{"audio/Win.recipe.json", 1.0, 4.0, false},
                                         Shipped{"audio/Cheer1.recipe.json", 1.5, 6.0, false},
                                         Shipped{"audio/Cheer2.recipe.json", 1.5, 6.0, false},
                                         Shipped{"audio/Cheer3.recipe.json", 1.5, 6.0, false},
                                         Shipped{"audio/ButtonClick.recipe.json", 0.01, 0.2, false},
                                         Shipped{"audio/OnHit.recipe.json", 0.1, 1.0, false},
                                         Shipped{"audio/CoinCollection.recipe.json", 0.1, 1.0, false},
                                         Shipped{"audio/BallHit.recipe.json", 0.05, 0.6, false},
                                         Shipped{"audio/FootStep1.recipe.json", 0.03, 0.3, false},
                                         Shipped{"audio/FootStep2.recipe.json", 0.03, 0.3, false},
                                         Shipped{"audio/GameplayMusic1.recipe.json", 8.0, 16.0, true},
                                         Shipped{"audio/GameplayMusic2.recipe.json", 8.0, 16.0, true},
                                         Shipped{"audio/GameplayMusic3.recipe.json", 8.0, 16.0, true},
                                         Shipped{"audio/BallHittingObstacle.recipe.json", 0.05, 0.6, false},
                                         Shipped{"audio/BallHittingGround.recipe.json", 0.05, 0.6, false},
                                         Shipped{"audio/GemCollection.recipe.json", 0.2, 2.0, false},
                                         Shipped{"resources/GameMusic.recipe.json", 8.0, 16.0, true},
                                         Shipped{"resources/GameStartingWhistle.recipe.json", 0.4, 2.0,
                                                 false},
                                         Shipped{"resources/GoalCheer.recipe.json", 2.0, 6.0, false},
                                         Shipped{"resources/ShootSound.recipe.json", 0.1, 1.0, false},
                                         Shipped{"resources/TackleSound.recipe.json", 0.1, 1.0, false}),
                         [](const testing::TestParamInfo<Shipped>& info) {
                             std::string name = fs::path(info.param.path).filename().string();
                             return name.substr(0, name.find('.'));
                         });

TEST(ShippedSoundsTest, WhistlesSitInThePeaWhistleBand) {
    ClipLibrary library(VANTORO_ASSET_DIR);
    for (const char* path : {"audio/Whistle.recipe.json", "resources/GameStartingWhistle.recipe.json"}) {
        const ClipLibrary::Result result = library.LoadPath(path);
        ASSERT_TRUE(result) << result.error;
        const AudioClip& clip = *result.clip;
        // Upward zero crossings over the held part of the blast give its pitch.
        const std::size_t begin = clip.samples.size() / 4;
        const std::size_t end = clip.samples.size() * 3 / 4;
        int crossings = 0;
        for (std::size_t i = begin + 1; i < end; ++i)
            if (clip.samples[i - 1] < 0 && clip.samples[i] >= 0) ++crossings;
        const double hertz = crossings * clip.sampleRate / static_cast<double>(end - begin);
        EXPECT_GT(hertz, 2400.0) << path;
        EXPECT_LT(hertz, 3300.0) << path;
    }
}
} // namespace
} // namespace engine
