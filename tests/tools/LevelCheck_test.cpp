// Every shipped level is winnable: the level checker's bot plays them all from the start scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string RunTool(const std::string& args, int& status) {
    const std::string command = std::string(VANTORO_BINARY_DIR) + "/vantoro-levelcheck " + args + " 2>&1";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        status = pclose(p);
    } else {
        status = -1;
    }
    return out;
}

TEST(LevelCheck, EveryShippedLevelIsWon) {
    int status = 0;
    const std::string out = RunTool("--all", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("lost"), std::string::npos) << out;
    EXPECT_NE(out.find("levels won"), std::string::npos) << out;
    // Levels play side by side, yet each report is one whole line, in level order.
    int expected = 1;
    for (std::size_t at = 0; (at = out.find("level ", at)) != std::string::npos; at = out.find('\n', at)) {
        if (at != 0 && out[at - 1] != '\n') break;
        EXPECT_EQ(std::stoi(out.substr(at + 6)), expected) << out;
        ++expected;
    }
    EXPECT_GT(expected, 10) << out;
}

TEST(LevelCheck, ReportsTheCoinsTheRunTook) {
    int status = 0;
    const std::string out = RunTool("2", status);
    EXPECT_EQ(status, 0) << out;
    const auto at = out.find(" coins taken");
    ASSERT_NE(at, std::string::npos) << out;
    const auto from = out.rfind(' ', at - 1) + 1;
    EXPECT_GT(std::stoi(out.substr(from, at - from)), 0)
        << "level 2's last run goes through its line of coins";
}

TEST(LevelCheck, RefusesABadCommandLine) {
    for (const char* args : {"", "0", "--all 3", "nine", "100000"}) {
        int status = 0;
        RunTool(args, status);
        EXPECT_NE(status, 0) << args;
    }
}

} // namespace
