/*
 * Runs recipes through the whole clip path: a library finds and parses the file, the clip it
 * returns synthesises its samples when they are first asked for, and an optional disk cache keeps
 * them for later runs. Small recipes written by the tests cover lookup, errors and caching, while
 * the shipped recipes are measured for loudness, length and pitch. The disk cache setting and the
 * count of synthesised clips belong to the ClipLibrary class and not to one library, so the tests
 * compare counts with an earlier reading and the cache fixture switches the disk cache off
 * afterwards.
 */
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipStats.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundCache.h"
#include "engine/audio/SoundRecipeParser.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {
namespace fs = std::filesystem;

// Gives each test an asset root named after itself, emptied first, so tests do not see each
// other's recipes or those of an earlier run.
class ClipLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        _root = fs::path(VANTORO_BINARY_DIR) / "test-output" / "clip-library" /
                testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(_root);
        fs::create_directories(_root / "audio");
        fs::create_directories(_root / "resources");
    }

    // Replaces the file's whole text. The folder in the relative path must exist already, since an
    // output stream does not create folders; the set-up makes audio and resources.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(_root / relative) << text;
    }

    fs::path _root;
};

// At 44100 Hz its quarter of a second is 11025 frames.
const char* kBeep = R"({"layers": [{"type": "tone", "wave": "sine", "frequency": 880, "duration": 0.25}]})";

TEST_F(ClipLibraryTest, LoadsByNameAndByPathAndKeepsWhatItMade) {
    Write("resources/Beep.recipe.json", kBeep);
    Write("audio/Kick.recipe.json", kBeep);
    ClipLibrary library(_root);

    // A resource name is bare: the library adds the resources folder and the .recipe.json ending
    // itself.
    const ClipLibrary::Result byName = library.LoadResource("Beep");
    ASSERT_TRUE(byName) << byName.GetError().message;
    EXPECT_EQ((*byName)->name, "Beep");
    EXPECT_NEAR((*byName)->Duration(), 0.25, 1e-6);
    EXPECT_EQ((*byName)->sampleRate, 44100);
    EXPECT_EQ((*byName)->channels, 1);

    const ClipLibrary::Result byPath = library.LoadPath("audio/Kick.recipe.json");
    ASSERT_TRUE(byPath) << byPath.GetError().message;
    EXPECT_EQ((*byPath)->name, "Kick");

    // The same file by either route is the same clip, made once.
    EXPECT_EQ(*library.LoadResource("Beep"), *byName);
    // The "./" is a different spelling of the same file, so paths must be normalised before they
    // serve as cache keys; otherwise this would make a third clip.
    EXPECT_EQ(*library.LoadPath("resources/./Beep.recipe.json"), *byName);
    EXPECT_EQ(library.CachedCount(), 2u);

    // Cleared, an edited recipe is read again.
    Write("resources/Beep.recipe.json",
          R"({"layers": [{"type": "tone", "wave": "sine", "frequency": 880, "duration": 0.5}]})");
    // The file now says 0.5 seconds, but the library still answers with the clip it made from the
    // old text.
    EXPECT_NEAR((*library.LoadResource("Beep"))->Duration(), 0.25, 1e-6);
    library.Clear();
    // Clearing empties the library only; the clip held in byName stays alive through its own
    // pointer.
    EXPECT_NEAR((*library.LoadResource("Beep"))->Duration(), 0.5, 1e-6);
}

TEST_F(ClipLibraryTest, BadRecipesComeBackAsErrorsNamingFileAndField) {
    Write("audio/Broken.recipe.json", R"({"layers": [{"type": "tone", "wave": "sqare", "duration": 1}]})");
    // The length is passed because the text starts with a zero byte: without it the string would
    // end there and the file would be empty.
    Write("audio/Garbage.recipe.json", std::string("\x00\xff{{", 4));
    Write("audio/Empty.recipe.json", "");
    ClipLibrary library(_root);

    struct Case {
        std::string path;
        std::string expected;
    };
    // The cases go from bad content to bad paths. A fault inside a recipe is reported as file,
    // then field, then reason; a path that climbs out of the root or is absolute is refused as a
    // path, without a word on whether the file exists.
    for (const Case& c :
         {Case{"audio/Broken.recipe.json", "audio/Broken.recipe.json: layers[0].wave: unknown oscillator"},
          Case{"audio/Garbage.recipe.json", "audio/Garbage.recipe.json: not valid JSON"},
          Case{"audio/Empty.recipe.json", "audio/Empty.recipe.json: not valid JSON"},
          Case{"audio/Missing.recipe.json", "audio/Missing.recipe.json: no such recipe file"},
          Case{"audio/Kick.wav", "audio/Kick.wav: not a recipe"},
          Case{"../outside.recipe.json", "not a path inside the asset folder"},
          Case{"/etc/passwd.recipe.json", "not a path inside the asset folder"}}) {
        const ClipLibrary::Result result = library.LoadPath(c.path);
        ASSERT_FALSE(result) << c.path;
        EXPECT_NE(result.GetError().message.find(c.expected), std::string::npos) << result.GetError().message;
    }
    // Resource names may not be empty, hold a slash or be "..", so a name cannot lead out of the
    // resources folder.
    for (const char* name : {"", "../Secret", "a/b", ".."}) {
        const ClipLibrary::Result result = library.LoadResource(name);
        ASSERT_FALSE(result) << name;
        EXPECT_NE(result.GetError().message.find("not a resource name"), std::string::npos)
            << result.GetError().message;
    }
    // A failure is remembered with its message, so it is reported the same way each time.
    EXPECT_EQ(library.LoadPath("audio/Broken.recipe.json").GetError().message,
              library.LoadPath("audio/Broken.recipe.json").GetError().message);
}

TEST_F(ClipLibraryTest, RefusesOversizedFiles) {
    // 2 << 20 is 2097152 bytes of spaces. The message must speak of the size, not of invalid JSON,
    // so the limit is applied before the parser's verdict.
    Write("audio/Huge.recipe.json", std::string(2u << 20, ' '));
    ClipLibrary library(_root);
    const ClipLibrary::Result result = library.LoadPath("audio/Huge.recipe.json");
    ASSERT_FALSE(result);
    EXPECT_NE(result.GetError().message.find("too large"), std::string::npos) << result.GetError().message;
}

// Every sound the game asks for by label, and every clip it loads by name.
struct Shipped {
    const char* path;
    // The length bounds are inclusive and in seconds.
    double minSeconds;
    double maxSeconds;
    // Whether the recipe must mark its clip as loopable; in the table below this holds for the
    // music alone.
    bool loop;
};

class ShippedSoundTest : public testing::TestWithParam<Shipped> {
protected:
    // One library serves all the parameterised cases. It is built on the first call and lives
    // until the program ends.
    static ClipLibrary& Library() {
        static ClipLibrary library(VANTORO_ASSET_DIR);
        return library;
    }
};

// GoogleTest finds this by argument lookup and prints the path for a failing case, where it would
// otherwise dump the struct's bytes.
void PrintTo(const Shipped& s, std::ostream* os) {
    *os << s.path;
}

TEST_P(ShippedSoundTest, LoadsAndIsNeitherSilentNorClipped) {
    const Shipped& s = GetParam();
    const ClipLibrary::Result result = Library().LoadPath(s.path);
    ASSERT_TRUE(result) << result.GetError().message;
    const ClipStats stats = ClipStats::Measure(**result);
    EXPECT_FALSE(stats.Silent()) << s.path;
    EXPECT_FALSE(stats.Clipped()) << s.path;
    // Catches a clip that is not quite silent but far too quiet: -40 dB is one hundredth of full
    // scale in amplitude.
    EXPECT_GT(stats.RmsDb(), -40.0) << s.path;
    EXPECT_GE((*result)->Duration(), s.minSeconds) << s.path;
    EXPECT_LE((*result)->Duration(), s.maxSeconds) << s.path;
    EXPECT_EQ((*result)->loopable, s.loop) << s.path;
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
                             // Cuts at the first dot, so Shoot.recipe.json gives Shoot. GoogleTest
                             // allows only letters, digits and underscores in these names and
                             // needs them unique, so two entries may not share a file name even in
                             // different folders.
                             return name.substr(0, name.find('.'));
                         });

TEST(ShippedSoundsTest, WhistlesSitInThePeaWhistleBand) {
    ClipLibrary library(VANTORO_ASSET_DIR);
    for (const char* path : {"audio/Whistle.recipe.json", "resources/GameStartingWhistle.recipe.json"}) {
        const ClipLibrary::Result result = library.LoadPath(path);
        ASSERT_TRUE(result) << result.GetError().message;
        const AudioClip& clip = **result;
        // Upward zero crossings over the held part of the blast give its pitch.
        const std::size_t begin = clip.Samples().size() / 4;
        // Using the middle half leaves out the start and the fading end, where the pitch may not
        // have settled.
        const std::size_t end = clip.Samples().size() * 3 / 4;
        int crossings = 0;
        // Starts one past begin because each step also looks at the sample before it.
        for (std::size_t i = begin + 1; i < end; ++i)
            if (clip.Samples()[i - 1] < 0 && clip.Samples()[i] >= 0) ++crossings;
        // Crossings divided by the window's length in seconds. With 44100 Hz and a window of 22050
        // samples, 1400 crossings give 2800 Hz. This counts one sample per frame, so it holds for
        // mono clips.
        const double hertz = crossings * clip.sampleRate / static_cast<double>(end - begin);
        EXPECT_GT(hertz, 2400.0) << path;
        EXPECT_LT(hertz, 3300.0) << path;
    }
}

// A one-off with an echo: its length is only known once it is rendered.
const char* kPluck = R"({"layers": [{"type": "tone", "wave": "triangle", "frequency": 440, "duration": 0.1,
    "echo": {"time": 0.1, "feedback": 0.2, "mix": 0.3}}]})";

// Fixture for tests of deferred synthesis and the disk cache. It renders the recipe directly to
// get the samples that each route through a library or a cache must reproduce.
class SoundCacheTest : public testing::Test {
protected:
    void SetUp() override {
        _dir = fs::path(VANTORO_BINARY_DIR) / "test-output" / "sound-cache" /
               testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(_dir);
        fs::create_directories(_dir / "audio");
        std::ofstream(_dir / "audio" / "Pluck.recipe.json") << kPluck;
        _recipe = *SoundRecipeParser::Parse(kPluck, "Pluck");
        // Rendered without a library or a cache, as an independent reference for the comparisons.
        _expected = Synthesizer().Render(_recipe, "Pluck").Samples();
        // Keeps warnings only, so a test can demand exactly one or none. The listener captures
        // this fixture and must be removed before the fixture is destroyed.
        _listener = Log::AddListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Warning) _warnings.push_back(line);
        });
        Log::SetEcho(false);
    }
    void TearDown() override {
        Log::RemoveListener(_listener);
        // The disk cache folder is shared by all libraries, so an empty path turns it off before
        // another test runs.
        ClipLibrary::SetDiskCache({});
    }

    // With the error code overload a missing folder yields an empty list instead of an exception.
    std::vector<fs::path> Files(const fs::path& folder) const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            files.push_back(entry.path());
        return files;
    }

    fs::path _dir;
    SoundRecipe _recipe;
    std::vector<std::int16_t> _expected;
    std::vector<std::string> _warnings;
    int _listener = 0;
};

TEST_F(SoundCacheTest, ClipsAreSynthesisedOnFirstUseAndOnlyOnce) {
    ClipLibrary library(_dir);
    // The count covers the whole process, so tests that ran earlier may have raised it; only the
    // difference matters.
    const std::size_t before = ClipLibrary::SynthesisedCount();
    const ClipLibrary::Result loaded = library.LoadPath("audio/Pluck.recipe.json");
    ASSERT_TRUE(loaded) << loaded.GetError().message;
    const AudioClip& clip = **loaded;
    EXPECT_FALSE(clip.Made());
    // Before synthesis the frame count is the length planned from the recipe. The echo can make
    // the real length differ, which is why the count is checked again once the samples exist.
    EXPECT_EQ(clip.FrameCount(), Synthesizer::PlannedFrames(_recipe));

    // Recording a play needs the clip's name and length, not its samples.
    NullAudioBackend recorder;
    recorder.PlayOneShot(1, *loaded, 1.0f);
    recorder.Play(2, *loaded, 1.0f, false);
    EXPECT_TRUE(recorder.IsPlaying(2));
    EXPECT_EQ(recorder.Requests().back().clip, "Pluck");
    EXPECT_FALSE(clip.Made());
    EXPECT_EQ(ClipLibrary::SynthesisedCount(), before);

    // A copy shares the samples: asking through either makes them once.
    const AudioClip copy = clip;
    EXPECT_EQ(copy.Samples(), _expected);
    EXPECT_EQ(clip.Samples(), _expected);
    EXPECT_TRUE(clip.Made());
    EXPECT_EQ(ClipLibrary::SynthesisedCount(), before + 1);
    // From here on the count comes from the real samples and not from the plan.
    EXPECT_EQ(clip.FrameCount(), _expected.size());
}

TEST_F(SoundCacheTest, AClipIsSynthesisedOncePerMachineWithTheDiskCache) {
    const fs::path folder = _dir / "cache";
    ClipLibrary::SetDiskCache(folder);
    const std::size_t before = ClipLibrary::SynthesisedCount();
    // The temporary library lives until the end of the full expression, long enough for the
    // samples to be made and compared.
    EXPECT_EQ((*ClipLibrary(_dir).LoadPath("audio/Pluck.recipe.json"))->Samples(), _expected);
    EXPECT_EQ(ClipLibrary::SynthesisedCount(), before + 1);
    ASSERT_EQ(Files(folder).size(), 1u) << "one file, nothing half written left beside it";
    EXPECT_EQ(Files(folder)[0].extension(), ".pcm");

    // Another library (as in the next run) reads the file instead of synthesising.
    EXPECT_EQ((*ClipLibrary(_dir).LoadPath("audio/Pluck.recipe.json"))->Samples(), _expected);
    // This library starts with nothing in memory, so an unchanged count means the samples came
    // from the file.
    EXPECT_EQ(ClipLibrary::SynthesisedCount(), before + 1);
    EXPECT_TRUE(_warnings.empty());
}

TEST_F(SoundCacheTest, WhatIsOnDiskIsWhatComesBack) {
    const SoundCache cache(_dir / "cache");
    // The recipe would not render these four values, so getting them back proves that the file was
    // read and nothing was synthesised.
    const std::vector<std::int16_t> planted = {1, -2, 3, -4};
    ASSERT_TRUE(cache.Store(kPluck, _recipe, planted));
    Synthesizer synthesizer;
    EXPECT_EQ(cache.Samples(kPluck, _recipe, "Pluck", synthesizer), planted);
    // The name follows the recipe text.
    EXPECT_NE(cache.FileFor(kPluck), cache.FileFor(std::string(kPluck) + " "));
    // Two cache objects on one folder must agree on the name, or a later run would not find what
    // an earlier one stored.
    EXPECT_EQ(cache.FileFor(kPluck), SoundCache(_dir / "cache").FileFor(kPluck));
}

TEST_F(SoundCacheTest, DamagedFilesAreSynthesisedAgainWithAWarning) {
    struct Case {
        const char* name;
        // Damages the stored file in place. A plain function pointer is enough because the lambdas
        // capture nothing.
        void (*damage)(const fs::path&);
        const char* why;
    };
    const Case cases[] = {
        {"short header", [](const fs::path& f) { fs::resize_file(f, 12); }, "shorter than its header"},
        {"short samples", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 3); },
         "shorter than its samples"},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }, "shorter than its header"},
        {"extra bytes", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "xx"; },
         "longer than its samples"},
        {"flipped sample",
         [](const fs::path& f) {
             // Opening for both reading and writing keeps the old contents; output alone would
             // truncate the file.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // Byte 100 lies among the samples, as the 64-byte file in the last case is already
             // long enough to hold a header. The size stays right, so only the checksum can notice
             // the change.
             io.seekp(100);
             io.put('\x5a');
         },
         "checksum"},
        {"not ours", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(64, 'A'); },
         "not a sound cache file"},
    };
    for (const Case& c : cases) {
        // A folder for each case keeps one kind of damage from touching the next.
        const SoundCache cache(_dir / c.name);
        Synthesizer synthesizer;
        // The first request finds no file, synthesises the clip and stores it, which gives the
        // next line something to damage.
        ASSERT_EQ(cache.Samples(kPluck, _recipe, "Pluck", synthesizer), _expected);
        c.damage(cache.FileFor(kPluck));
        _warnings.clear();
        EXPECT_EQ(cache.Samples(kPluck, _recipe, "Pluck", synthesizer), _expected) << c.name;
        // Exactly one warning: the bad file is reported once and the samples still come back
        // right.
        ASSERT_EQ(_warnings.size(), 1u) << c.name;
        EXPECT_NE(_warnings[0].find("damaged"), std::string::npos) << _warnings[0];
        EXPECT_NE(_warnings[0].find(c.why), std::string::npos) << _warnings[0];
        // Written again whole: the next read is clean.
        _warnings.clear();
        EXPECT_EQ(cache.Samples(kPluck, _recipe, "Pluck", synthesizer), _expected) << c.name;
        EXPECT_TRUE(_warnings.empty()) << c.name;
    }
}

TEST_F(SoundCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheSynthesis) {
    // A regular file stands where a parent folder is needed, so creating the cache folder fails
    // whatever the user's permissions are.
    std::ofstream(_dir / "taken") << "a file where the folder would be";
    const SoundCache cache(_dir / "taken" / "sounds");
    Synthesizer synthesizer;
    // The failed store costs a warning, not the samples.
    EXPECT_EQ(cache.Samples(kPluck, _recipe, "Pluck", synthesizer), _expected);
    ASSERT_EQ(_warnings.size(), 1u);
    EXPECT_NE(_warnings[0].find("cannot write"), std::string::npos) << _warnings[0];
}

TEST(SoundCacheFolderTest, FollowsTheUsersCacheFolder) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // Copied at once, because the pointer from getenv may stop being valid when setenv changes the
    // variable.
    const std::string saved = xdg ? xdg : "";
    setenv("XDG_CACHE_HOME", "/tmp/somewhere", 1);
    EXPECT_EQ(SoundCache::DefaultFolder(), fs::path("/tmp/somewhere/vantoro/sounds"));
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    const char* home = std::getenv("HOME");
    // A relative XDG folder is passed over in favour of .cache under the home folder; without a
    // home there is nothing to compare.
    if (home && *home) EXPECT_EQ(SoundCache::DefaultFolder(), fs::path(home) / ".cache/vantoro/sounds");
    // An unset variable is not the same as an empty one, so it is removed again if it was not
    // there before.
    if (xdg)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}
} // namespace
} // namespace engine
