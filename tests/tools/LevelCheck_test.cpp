// Every shipped level is winnable: the level checker's bot plays them all from the start scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

/// Runs one of the built tools with its arguments; its output, both streams.
std::string RunBuilt(const std::string& tool, const std::string& args, int& status) {
    const std::string command = std::string(VANTORO_BINARY_DIR) + "/" + tool + " " + args + " 2>&1";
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

std::string RunTool(const std::string& args, int& status) {
    return RunBuilt("vantoro-levelcheck", args, status);
}

TEST(LevelCheck, EveryShippedLevelIsWon) {
    int status = 0;
    const std::string out = RunTool("--all", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("lost"), std::string::npos) << out;
    EXPECT_NE(out.find("levels won"), std::string::npos) << out;
    // The difficulty table: a won row per level with its closest call, then one row per country.
    for (int level = 1; level <= 45; ++level) {
        const auto row = out.find("\n| " + std::to_string(level) + " | ");
        ASSERT_NE(row, std::string::npos) << level;
        EXPECT_EQ(out.compare(out.find(" | ", out.find(" | ", row + 2) + 3), 8, " | won |"), 0) << level;
    }
    EXPECT_NE(out.find("| Argentina | 37-45 |"), std::string::npos) << out;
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

TEST(LevelCheck, TheSteeredBallFliesThroughEveryRingIntoTheGoal) {
    // Level 17 ends on a steered ball: the carrier lets it go at a gate and it flies through four rings.
    const std::string trace = testing::TempDir() + "levelcheck-steered.jsonl";
    int status = 0;
    const std::string out = RunTool("17 --trace " + trace, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("the steered ball went through 4 of 4 rings"), std::string::npos) << out;
    std::ifstream in(trace);
    ASSERT_TRUE(in) << trace;
    std::string line;
    double released = -1, goal = -1;
    std::vector<double> rings;
    while (std::getline(in, line)) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded()) continue;
        const std::string message = e.value("message", "");
        if (message == "<color=blue> Player State:: Ball is Player</color>") released = e["time"];
        if (message == "<color=lime> Game State::  Player Goaled</color>") goal = e["time"];
        if (e.value("type", "") == "ring") rings.push_back(e["z"]);
    }
    ASSERT_GE(released, 0) << "the ball never became the player";
    EXPECT_EQ(rings, (std::vector<double>{60, 71, 82, 92}));
    EXPECT_GT(goal, released);
}

TEST(LevelCheck, TheLeaguePlayedBackToBackInOneProcessIsWonThroughout) {
    // As a player goes on: each level after the last one's Next button, nothing left over between them
    // (a finger still down from a steered ball once started the next level by itself).
    int status = 0;
    const std::string out = RunBuilt("vantoro-soak", "--levels 50 --warmup 50", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("won: goal                    50"), std::string::npos) << out;
    EXPECT_NE(out.find("frozen levels (no end in 120 s): 0"), std::string::npos) << out;
}

TEST(LevelCheck, ALevelIsWonWhereverThePhysicsStepsFall) {
    // Late in a session the physics steps fall on other frames: a catcher then turns round a frame
    // later, and a pass measured from the ball still behind him flew long, into the keeper's hands.
    for (const char* offset : {"0", "6", "7", "13"}) {
        int status = 0;
        const std::string out = RunTool(std::string("30 --step-offset ") + offset, status);
        EXPECT_EQ(status, 0) << "offset " << offset << ": " << out;
        EXPECT_NE(out.find("won (goal) after 3 passes"), std::string::npos)
            << "offset " << offset << ": " << out;
    }
}

TEST(LevelCheck, TheSoakTraceMarksEveryPlayAndItsResult) {
    const std::string trace = testing::TempDir() + "soak-trace.jsonl";
    int status = 0;
    const std::string out = RunBuilt("vantoro-soak", "--levels 2 --warmup 2 --trace " + trace, status);
    EXPECT_EQ(status, 0) << out;
    std::ifstream in(trace);
    ASSERT_TRUE(in) << trace;
    std::vector<std::string> marks;
    std::string line;
    bool levelLoads = false;
    while (std::getline(in, line)) {
        const auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded()) continue;
        if (e.value("type", "") == "soak")
            marks.push_back(std::to_string(e["play"].get<int>()) + " " + e.value("event", ""));
        levelLoads |= e.value("name", "") == "Level 2";
    }
    EXPECT_EQ(marks, (std::vector<std::string>{"1 start", "1 won", "2 start", "2 won"}));
    EXPECT_TRUE(levelLoads) << "the trace holds the plays themselves, not only the marks";
}

TEST(LevelCheck, RefusesABadCommandLine) {
    for (const char* args : {"", "0", "--all 3", "nine", "100000", "3 --step-offset -1", "3 --step-offset"}) {
        int status = 0;
        RunTool(args, status);
        EXPECT_NE(status, 0) << args;
    }
}

} // namespace
