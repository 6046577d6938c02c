// The settings file and the progress reset: what a player's choices and old progress rely on.
#include "engine/core/Paths.h"
#include "engine/platform/BrowserPage.h"
#include "game/foundation/SaveSystem.h"
#include "game/settings/GameSettings.h"
#include "game/settings/ProgressReset.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

using namespace Vantoro;
namespace fs = std::filesystem;

namespace {

// GameSettings keeps what it has read in memory. A test that wants the file itself read must call
// GameSettings::ResetForTests before Current.
class Settings : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = TempDir();
        engine::Paths::SetPersistentDataPath(dir);
        CommonUI::SaveSystem::ResetForTests();
    }
    void TearDown() override {
        CommonUI::SaveSystem::ResetForTests();
        EngineTest::TearDown();
    }
    void Write(const fs::path& file, const std::string& text) {
        // An ofstream does not create missing folders and would fail without a word, so they are
        // made first. Binary mode keeps the text byte for byte.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string dir;
};

TEST_F(Settings, SurviveARestart) {
    EXPECT_EQ(GameSettings::Current().effectsVolume, 1.0f) << "no file: the defaults";
    EXPECT_TRUE(GameSettings::Current().vibration);
    // The counter is static and may not start at zero, so the test measures its growth: three
    // setters, three requests.
    const int copies = engine::BrowserPage::PersistRequests();
    GameSettings::SetEffectsVolume(0.25f);
    GameSettings::SetMusicVolume(7.0f); // a slider past its end is held at full
    GameSettings::SetVibration(false);
    ASSERT_TRUE(fs::exists(fs::path(dir) / GameSettings::kFileName));
    EXPECT_EQ(engine::BrowserPage::PersistRequests(), copies + 3)
        << "each change reaches the browser's storage";

    // Without this the expectations below would read the values still in memory and prove nothing
    // about the file.
    GameSettings::ResetForTests(); // the next start of the program
    const GameSettings& s = GameSettings::Current();
    EXPECT_EQ(s.effectsVolume, 0.25f);
    EXPECT_EQ(s.musicVolume, 1.0f);
    EXPECT_FALSE(s.vibration);
    // This covers the first read too: a missing file is a normal start, not an error.
    EXPECT_EQ(rec.CountLogs(engine::LogLevel::Error), 0);
}

TEST_F(Settings, ADamagedFileFallsBackToTheDefaultsWithAnErrorLine) {
    // `error` is a piece of text that the logged line has to contain; the other two are the values
    // expected after the fallback.
    struct Case {
        const char* text;
        const char* error;
        float effects;
        bool vibration;
    };
    // The first three texts are no JSON object, so every setting falls back. In the last two a
    // single value has the wrong type and falls back alone: with vibration given as the number 1,
    // effectsVolume keeps its 0.5 while vibration returns to true.
    const Case cases[] = {
        {"{\"effectsVolume\": 0.5, \"vib", "not a JSON object", 1.0f, true},
        {"[0.5, false]", "not a JSON object", 1.0f, true},
        {"", "not a JSON object", 1.0f, true},
        {"{\"effectsVolume\": \"loud\", \"vibration\": false}", "effectsVolume", 1.0f, false},
        {"{\"effectsVolume\": 0.5, \"vibration\": 1}", "vibration", 0.5f, true},
    };
    for (const Case& c : cases) {
        Write(fs::path(dir) / GameSettings::kFileName, c.text);
        GameSettings::ResetForTests();
        // Cleared for each case, so that the count of one error below belongs to this text alone.
        rec.logs.clear();
        const GameSettings& s = GameSettings::Current();
        EXPECT_EQ(s.effectsVolume, c.effects) << c.text;
        EXPECT_EQ(s.vibration, c.vibration) << c.text;
        EXPECT_EQ(s.musicVolume, GameSettings{}.musicVolume) << c.text;
        EXPECT_EQ(rec.CountLogs(engine::LogLevel::Error), 1) << c.text;
        EXPECT_TRUE(rec.Logged(c.error)) << c.text;
    }
}

TEST_F(Settings, ResetProgressKeepsTheOldSaveFolderUnderADatedName) {
    CommonUI::SaveSystem::SetInt("level", 7);
    const fs::path bin = fs::path(dir) / "bin";
    ASSERT_TRUE(fs::exists(bin / "Prefs"));
    // Saved before the reset, to show that the settings file lies outside the folder that is moved
    // away.
    GameSettings::SetVibration(false);

    ASSERT_TRUE(ProgressReset::ResetProgress());
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("level"), 0) << "the game starts over";
    EXPECT_FALSE(GameSettings::Current().vibration) << "the settings are not progress";
    // The copy's name depends on the time of the reset, so it is found by its prefix. The dash
    // keeps the live "bin" folder out of the list.
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with("bin-")) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(fs::exists(kept[0] / "Prefs"));

    // Moving the copy back undoes the reset.
    fs::remove_all(bin);
    // A rename cannot replace a folder that has files in it, which is why the new save folder is
    // removed first.
    fs::rename(kept[0], bin);
    // The store must read the folder again, or it would go on answering with the values from after
    // the reset.
    CommonUI::SaveSystem::Reopen();
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("level"), 7);
}

TEST_F(Settings, KeptCopiesNeverOverwriteEachOther) {
    const fs::path bin = fs::path(dir) / "bin";
    std::string error;
    // An empty path can mean a failure or nothing to do. The error text, empty here, tells the two
    // apart.
    EXPECT_TRUE(ProgressReset::KeepOldSave(bin, 0, error).empty()) << "no save yet: nothing to keep";
    EXPECT_TRUE(error.empty());

    // Both calls get the same time, which forces their names to collide.
    const std::time_t now = 1'798'000'000;
    Write(bin / "Prefs", "first");
    // The trailing separator leaves the path with an empty filename, and the copy must still be
    // named after "bin".
    const fs::path a = ProgressReset::KeepOldSave(bin / "", now, error);
    Write(bin / "Prefs", "second");
    const fs::path b = ProgressReset::KeepOldSave(bin, now, error);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.filename().string(), a.filename().string() + "-2");
    EXPECT_TRUE(a.filename().string().starts_with("bin-20"));
    std::ifstream first(a / "Prefs"), second(b / "Prefs");
    std::string x, y;
    first >> x;
    second >> y;
    EXPECT_EQ(x, "first");
    EXPECT_EQ(y, "second");
    // The folder is moved, not copied, so no live save remains after the second call.
    EXPECT_FALSE(fs::exists(bin));
}

} // namespace
