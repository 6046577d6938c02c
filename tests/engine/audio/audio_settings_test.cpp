/*
 * Saves, loads and damages the audio settings file, and writes a short WAV file, on real folders
 * under the build tree. Both classes report failure as text, where an empty string means success.
 * Loading hands back usable settings even when it reports an error, so the tests check the values
 * and the message separately. The WAV test reads the file back as raw bytes and checks them by
 * offset.
 */
#include "engine/audio/AudioSettings.h"
#include "engine/audio/WavWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
namespace fs = std::filesystem;

// Deletes what an earlier run left and returns the path without creating it, so a caller that
// needs the folder must make it. Asking for the same name again wipes what was written there.
fs::path Folder(const char* name) {
    const fs::path folder = fs::path(VANTORO_BINARY_DIR) / "test-output" / "audio-settings" / name;
    fs::remove_all(folder);
    return folder;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(AudioSettingsTest, SavedSettingsComeBack) {
    const fs::path folder = Folder("round-trip") / "not-yet-made";
    std::string error;
    // The folder does not exist yet: a missing file means defaults and is not an error.
    const AudioSettings defaults = AudioSettings::Load(folder, error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_FLOAT_EQ(defaults.masterVolume, 1.0f);
    EXPECT_FALSE(defaults.muted);

    AudioSettings settings;
    settings.masterVolume = 0.35f;
    settings.muted = true;
    EXPECT_EQ(settings.Save(folder), "");
    EXPECT_TRUE(fs::exists(folder / "settings-audio.json"));
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(fs::exists(folder / "settings-audio.json.tmp"));

    const AudioSettings loaded = AudioSettings::Load(folder, error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_FLOAT_EQ(loaded.masterVolume, 0.35f);
    EXPECT_TRUE(loaded.muted);
}

TEST(AudioSettingsTest, DamagedFilesGiveDefaultsAndSayWhy) {
    struct Case {
        const char* text;
        const char* expected;
        float volume;
        bool muted;
    };
    // Fields are judged one by one: a volume of "loud" is reported and stays 1.0, yet the muted
    // flag beside it is still taken. Numbers out of range are clamped without an error, 7 to 1 and
    // -1 to 0.
    for (const Case& c :
         {Case{"{not json", "not a JSON object", 1.0f, false}, Case{"[1]", "not a JSON object", 1.0f, false},
          Case{R"({"masterVolume": "loud", "muted": true})", "masterVolume", 1.0f, true},
          Case{R"({"masterVolume": 0.5, "muted": 1})", "muted", 0.5f, false},
          Case{R"({"masterVolume": 7})", "", 1.0f, false},
          Case{R"({"masterVolume": -1})", "", 0.0f, false}}) {
        const fs::path folder = Folder("damaged");
        Write(folder / "settings-audio.json", c.text);
        std::string error;
        const AudioSettings settings = AudioSettings::Load(folder, error);
        // An empty expectation means the load must report nothing.
        if (*c.expected) {
            EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
            EXPECT_NE(error.find("settings-audio.json"), std::string::npos) << error;
        } else {
            EXPECT_TRUE(error.empty()) << c.text << " -> " << error;
        }
        EXPECT_FLOAT_EQ(settings.masterVolume, c.volume) << c.text;
        EXPECT_EQ(settings.muted, c.muted) << c.text;
    }
}

TEST(WavWriterTest, WritesPlayablePcm) {
    const fs::path file = Folder("wav") / "tone.wav";
    fs::create_directories(file.parent_path());
    const AudioClip clip("Tone", 22050, 1, {0, 1000, -1000, 32767, -32767});
    ASSERT_EQ(WavWriter::Write(clip, file), "");
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    // A 44-byte header, then five 16-bit samples of two bytes each: 54 bytes.
    ASSERT_EQ(data.size(), 44u + 10u);
    EXPECT_EQ(data.substr(0, 4), "RIFF");
    EXPECT_EQ(data.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(data.substr(36, 4), "data");
    // 22050 Hz, little-endian.
    EXPECT_EQ(static_cast<unsigned char>(data[24]), 0x22);
    // 22050 is 0x5622, so the low byte 0x22 comes first and 0x56 second.
    EXPECT_EQ(static_cast<unsigned char>(data[25]), 0x56);
    // The fourth sample, 32767.
    EXPECT_EQ(static_cast<unsigned char>(data[44 + 6]), 0xFF);
    // Three samples of two bytes precede it, hence offset 6; 32767 is 0x7FFF, low byte first.
    EXPECT_EQ(static_cast<unsigned char>(data[44 + 7]), 0x7F);
    // Folder wipes the directory again and nothing recreates it, so the writer has no parent
    // folder and must return an error.
    EXPECT_NE(WavWriter::Write(clip, Folder("wav") / "missing" / "x.wav"), "");
}
} // namespace
} // namespace engine
