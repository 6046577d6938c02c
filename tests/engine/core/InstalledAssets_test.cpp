// An installed program finds its assets from its own folder: PREFIX/bin -> PREFIX/share/vantoro.
#include "engine/core/Paths.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Builds an install prefix in a temporary folder step by step and asks for the asset root after
// each step. The answer stays empty until scenes/index.json exists.
class InstalledAssets : public testing_support::EngineTest {};

TEST_F(InstalledAssets, FoundBesideTheProgramsBinFolder) {
    const fs::path prefix = TempDir();
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "games");
    EXPECT_EQ(engine::Paths::InstalledAssetRoot((prefix / "bin").string()), "") << "no assets installed yet";

    fs::create_directories(prefix / "share" / "vantoro" / "scenes");
    EXPECT_EQ(engine::Paths::InstalledAssetRoot((prefix / "bin").string()), "")
        << "a folder without a scene list";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next lookup.
    std::ofstream(prefix / "share" / "vantoro" / "scenes" / "index.json") << "[]";
    const std::string expected = (prefix / "share" / "vantoro").string();
    EXPECT_EQ(engine::Paths::InstalledAssetRoot((prefix / "bin").string()), expected);
    // bin and games are siblings under the prefix, so both lead to the same share folder.
    EXPECT_EQ(engine::Paths::InstalledAssetRoot((prefix / "games").string()), expected)
        << "Debian's /usr/games";
    EXPECT_EQ(engine::Paths::InstalledAssetRoot(""), "");
}

} // namespace
