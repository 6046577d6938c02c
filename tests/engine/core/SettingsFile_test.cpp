// Settings files are replaced whole: a write that cannot finish leaves the old settings readable.
#include "engine/core/SettingsFile.h"
#include "support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace fs = std::filesystem;
using engine::SettingsFile;

namespace {

class SettingsFileTest : public testing_support::EngineTest {};

TEST_F(SettingsFileTest, AReplaceThatCannotWriteKeepsTheOldFileAndSaysWhy) {
    const fs::path folder = TempDir();
    ASSERT_EQ(SettingsFile::Replace(folder, "s.json", {{"volume", 0.5}}), "");
    fs::create_directory(folder / "s.json.tmp"); // the temporary file cannot be made

    const std::string failed = SettingsFile::Replace(folder, "s.json", {{"volume", 1.0}});
    EXPECT_NE(failed.find("cannot write"), std::string::npos) << failed;
    nlohmann::json document;
    const auto read = SettingsFile::Read(folder / "s.json", document);
    ASSERT_TRUE(read.Ok());
    EXPECT_TRUE(*read);
    EXPECT_EQ(document["volume"], 0.5);
    EXPECT_FALSE(*SettingsFile::Read(folder / "none.json", document)) << "no file is no error";
}

} // namespace
