// Every asset goes through Paths::ReadFile: it must give a file's bytes exactly, whatever they are.
#include "engine/core/Paths.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::Paths;

namespace {

// Writes known bytes to a scratch file, reads them back through the output string and compares,
// then asks for a path that does not exist.
class PathsTest : public testing_support::EngineTest {};

TEST_F(PathsTest, ReadFileGivesTheBytesOfAFileExactly) {
    std::string large(300000, '\0');
    // The pattern repeats after 251 bytes, so a dropped or doubled block of, say, 4096 bytes would
    // shift what follows and show up.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7919 % 251);
    // The explicit length of 6 keeps the bytes after the embedded zero, where a plain literal
    // would end.
    const std::string contents[] = {"", "{}", std::string("a\0b\r\n\xff", 6), large};
    const fs::path file = fs::path(TempDir()) / "f.bin";
    for (const std::string& c : contents) {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the read; binary mode stops line endings from being translated.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c;
        // The old text must be replaced even by an empty file.
        std::string read = "stale";
        ASSERT_TRUE(Paths::ReadFile(file.string(), read)) << c.size();
        EXPECT_EQ(read, c) << c.size();
    }
}

TEST_F(PathsTest, ReadFileSaysFalseForAFileThatIsNotThere) {
    std::string read;
    EXPECT_FALSE(Paths::ReadFile((fs::path(TempDir()) / "none.json").string(), read));
}

} // namespace
