// Same binary, seed and input script: byte-identical traces.
#include "support/EngineTest.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Runs the built program three times with the same scene, script and data folder, twice with seed
// 7 and once with seed 8, then compares the whole traces. ReadAll opens them in binary so that no
// byte is translated, and gives an empty string for a file it cannot open.
std::string ReadAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Determinism : public testing_support::EngineTest {};

TEST_F(Determinism, TwoRunsGiveIdenticalTraces) {
    std::string dir = TempDir();
    std::string script = FixturePath("scripts/taps.json");
    auto run = [&](const std::string& trace, int seed) {
        std::string cmd = std::string(VANTORO_BINARY_DIR) + "/vantoro --headless --scene 'Core Demo' --frames 300 --seed " +
                          std::to_string(seed) + " --input '" + script + "' --data-dir '" + dir + "/data' --trace '" +
                          trace + "' > /dev/null 2>&1";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(run(dir + "/a.jsonl", 7), 0);
    ASSERT_EQ(run(dir + "/b.jsonl", 7), 0);
    ASSERT_EQ(run(dir + "/c.jsonl", 8), 0);
    std::string a = ReadAll(dir + "/a.jsonl"), b = ReadAll(dir + "/b.jsonl"), c = ReadAll(dir + "/c.jsonl");
    // Two empty traces would also be equal, so the first must hold real content before the
    // comparison means anything.
    EXPECT_GT(a.size(), 100u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "the seed reaches the game (spawn positions differ)";
}

} // namespace
