// The command line as a hostile user types it: what cannot work is refused at start with exit
// status 2 and one line saying why; nothing blocks, reads without bound or runs on unusable folders.
#include "support/EngineTest.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

struct RunResult {
    int status = -1;
    std::string err;
};

// Runs the game with `args` (a shell fragment) and a time limit, so that a blocking read fails the test
// instead of hanging it.
RunResult Vantoro(const std::string& args) {
    const std::string cmd =
        "timeout 20 " + std::string(VANTORO_BINARY_DIR) + "/vantoro " + args + " 2>&1 >/dev/null";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), p))
        r.err += buffer.data();
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class CommandLine : public testing_support::EngineTest {};

TEST_F(CommandLine, UnusableArgumentsAreRefusedAtStartWithOneLine) {
    const std::string dir = TempDir();
    const std::string fifo = dir + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir + "/big.json";
    std::ofstream(big) << "{}";
    std::filesystem::resize_file(big, 17u * 1024u * 1024u); // past the cap, without writing it
    const std::string file = dir + "/a-file";
    std::ofstream(file) << "x";
    const std::string data = " --data-dir '" + dir + "/data'";
    const struct {
        std::string args, fragment;
    } cases[] = {
        {"--headless --frames 1 --data-dir ''", "--data-dir takes a folder"},
        {"--headless --frames 1 --data-dir '" + file + "'", "not a folder"},
        {"--headless --frames 1 --data-dir /dev/null", "not a folder"},
        {"--headless --frames 1 --data-dir /proc", "cannot write there"},
        {"--headless --seconds inf" + data, "--seconds takes a number of seconds"},
        {"--headless --seconds nan" + data, "--seconds takes a number of seconds"},
        {"--headless --seconds 1e300" + data, "--seconds takes a number of seconds"},
        {"--headless --seconds ''" + data, "--seconds takes a number of seconds"},
        {"--headless --frames 1 --trace '" + dir + "/no/such/folder/t.jsonl'" + data, "--trace"},
        {"--headless --frames 1 --input /dev/zero" + data, "not a regular file"},
        {"--headless --frames 1 --input '" + fifo + "'" + data, "not a regular file"},
        {"--headless --frames 1 --input '" + big + "'" + data, "larger than 16777216 bytes"},
        {"--headless --frames 1 --input '" + dir + "'" + data, "a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = Vantoro(c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
    // A scene name too long for the file system is a scene that does not exist: exit 1, not an abort.
    const RunResult longScene = Vantoro("--headless --frames 1 --scene " + std::string(300, 'x') + data);
    EXPECT_EQ(longScene.status, 1) << longScene.err;
    // And the usable forms still run.
    EXPECT_EQ(Vantoro("--headless --seconds 0.05 --trace '" + dir + "/t.jsonl'" + data).status, 0);
}

} // namespace
