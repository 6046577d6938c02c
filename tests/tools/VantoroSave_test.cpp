// The save inspector run as a program on data folders the game wrote.
#include "tests/game/foundation/SaveStoreTest.h"

#include "game/foundation/SaveKeys.h"
#include "game/foundation/nrbf/Libraries.h"
#include "game/foundation/nrbf/Writer.h"
#include "game/match/InfiniteLeagueSaveData.h"
#include "game/skins/SkinSaveData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sys/wait.h>

namespace {

using namespace SaveStoreTesting;
using CommonUI::SaveSystem;
namespace Nrbf = CommonUI::Nrbf;
using Json = nlohmann::json;

// Runs the built vantoro-save program as a separate process on the test's own data folder and
// compares its exit status and output with what the game's SaveSystem stored there. A test first
// fills the folder, through SaveSystem or with raw bytes, then calls Tool, or Show when it wants
// the output as JSON. The folder is what the two sides share, so the test that reads the tool's
// own changes back calls Restart first. The statuses expected are 0 for success, 1 for a missing
// key or damaged data and 2 for a bad command line.
struct ToolRun {
    int status = -1;
    std::string out;
};

class VantoroSaveTest : public SaveStoreTest {
protected:
    // The arguments reach the shell as they are, so a caller quotes a value with a space itself,
    // as in 'Ana Bo'. Errors are thrown away to leave only standard output, which Show has to
    // parse.
    ToolRun Tool(const std::string& arguments) const {
        const std::string command = std::string(VANTORO_BINARY_DIR) + "/vantoro-save --data-dir '" + dataDir +
                                    "' " + arguments + " 2>/dev/null";
        ToolRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        // The pipe is read to its end before pclose, since a child with more output than the pipe
        // holds would otherwise wait for a reader.
        for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            run.out.append(buffer, got);
        const int status = pclose(pipe);
        // pclose returns a wait status, not the exit code, so it is unpacked first. A tool killed
        // by a signal gives -1, which matches none of the expected statuses.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    // A failed status is noted and parsing still goes on; output that is not JSON throws, which
    // also fails the test.
    Json Show() const {
        const ToolRun run = Tool("show");
        EXPECT_EQ(run.status, 0);
        return Json::parse(run.out);
    }
};

TEST_F(VantoroSaveTest, ShowPrintsWhatTheGameSaved) {
    SaveSystem::SetInt("level", 3);
    SaveSystem::SetInt(Vantoro::SaveKeys::Coins, 120);
    SaveSystem::SetString("name", "Ana");
    SaveSystem::Save("InfiniteLeague", InfiniteLeagueSaveData{4, 2, {5, 6, 7}, 1});
    SaveSystem::Save(Vantoro::SaveKeys::SkinData,
                     Vantoro::SkinSaveData{{{0, Vantoro::SkinType::Character, true, true},
                                            {3, Vantoro::SkinType::Ball, true, false}}});
    // SetIntF keeps its value in a file of its own, so "best" is looked up as a file below and
    // must not appear among the Ints of Prefs.
    SaveSystem::SetIntF("best", 77);

    const Json shown = Show();
    EXPECT_EQ(shown["folder"], bin);
    const Json& files = shown["files"];
    EXPECT_EQ(files["Prefs"],
              Json::parse(R"({"Ints": {"level": 3, "GameEconomy": 120}, "Strings": {"name": "Ana"}})"));
    const Json& league = files["InfiniteLeague"]["root"];
    EXPECT_EQ(league["class"], "InfiniteLeagueSaveData");
    EXPECT_EQ(league["library"], Nrbf::kGameLibrary);
    EXPECT_EQ(league["members"], Json::parse(R"({"CurrentCountryIndex": 4, "NextCountryIndex": 2,
                                                 "levelIndexes": [5, 6, 7], "coreSceneIndex": 1})"));
    const Json& skins = files["SData"]["root"];
    EXPECT_EQ(skins["class"], "Vantoro.SkinSaveData");
    const Json& second = skins["members"]["data"][1];
    EXPECT_EQ(second["class"], "Vantoro.SkinSaveDataItem");
    EXPECT_EQ(second["members"]["skinID"], 3);
    EXPECT_EQ(second["members"]["type"]["class"], "Vantoro.SkinType");
    // An enum is shown as an object with its number in value__; Ball is 1.
    EXPECT_EQ(second["members"]["type"]["members"]["value__"], 1);
    EXPECT_EQ(second["members"]["IsUnlocked"], true);
    EXPECT_EQ(files["best"]["root"]["members"]["m_value"], 77);
    EXPECT_EQ(Tool("check").status, 0);
}

TEST_F(VantoroSaveTest, GetAndSetGoThroughTheMainFile) {
    SaveSystem::SetString("x", "a");
    // The key x already holds a string. Ints and strings are kept apart, so setting the int leaves
    // "a" in place and get shows both.
    EXPECT_EQ(Tool("set x 5").status, 0);
    EXPECT_EQ(Tool("set --string name 'Ana Bo'").status, 0);
    EXPECT_EQ(Json::parse(Tool("get x").out), Json::parse(R"({"int": 5, "string": "a"})"));
    EXPECT_EQ(Tool("get missing").status, 1);
    Restart();
    EXPECT_EQ(SaveSystem::GetInt("x"), 5);
    EXPECT_EQ(SaveSystem::GetString("name"), "Ana Bo");

    const Bytes before = Read("Prefs");
    // 2147483648 is one more than a 32-bit int can hold. Each refused command must also leave the
    // file as it was, byte for byte.
    for (const char* bad : {"set x 12abc", "set x 2147483648", "set x", "get", "frobnicate", "show extra"})
        EXPECT_EQ(Tool(bad).status, 2) << bad;
    EXPECT_EQ(Read("Prefs"), before);
}

TEST_F(VantoroSaveTest, DamagedFilesAreNamedNeverFatal) {
    SaveSystem::SetInt("level", 3);
    SaveSystem::Save("SData", Vantoro::SkinSaveData{{{1, Vantoro::SkinType::Ball, true, true}}});
    SaveSystem::Save("InfiniteLeague", InfiniteLeagueSaveData{});
    // The skin file cut short, the league file holding another record, a file of noise.
    Bytes skins = Read("SData");
    skins.resize(skins.size() / 2);
    Write("SData", skins);
    // This file is well formed but holds the wrong class, so check calls it damaged while show
    // still prints it without an error.
    SaveSystem::Save("InfiniteLeague", Vantoro::SkinSaveData{});
    // A fixed seed gives the same noise on each run.
    std::mt19937 random(3);
    Bytes noise(5000);
    for (auto& byte : noise)
        byte = static_cast<std::uint8_t>(random());
    Write("noise", noise);

    const ToolRun check = Tool("check");
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("ok       Prefs"), std::string::npos) << check.out;
    for (const char* name : {"SData", "InfiniteLeague", "noise"})
        EXPECT_NE(check.out.find(std::string("DAMAGED  ") + name), std::string::npos) << check.out;
    const Json shown = Show();
    EXPECT_TRUE(shown["files"]["SData"].contains("error"));
    EXPECT_TRUE(shown["files"]["noise"].contains("error"));
    EXPECT_EQ(shown["files"]["InfiniteLeague"]["root"]["class"], "Vantoro.SkinSaveData");

    // A damaged main file: get says so; set replaces it and the game's copy of it is listed.
    Write("Prefs", Bytes{0, 1, 2});
    EXPECT_EQ(Tool("get level").status, 1);
    EXPECT_EQ(Tool("set level 4").status, 0);
    // Exactly one copy is expected, and it must hold the three bytes that set replaced.
    const auto keptFiles = Named("Prefs.damaged");
    ASSERT_EQ(keptFiles.size(), 1u);
    const std::string kept = keptFiles[0];
    EXPECT_EQ(Read(kept), (Bytes{0, 1, 2}));
    EXPECT_NE(Tool("check").out.find("kept     " + kept), std::string::npos);
}

// Shared objects, a cycle and a chain far deeper than any record: output stays whole and bounded.
TEST_F(VantoroSaveTest, ShowWalksAnyGraph) {
    const std::string library(Nrbf::kGameLibrary);
    const auto node = std::make_shared<const Nrbf::ClassInfo>(
        Nrbf::ClassInfo{"Node",
                        library,
                        {{"next", Nrbf::TypeInfo::Class("Node", library)},
                         {"n", Nrbf::TypeInfo::Of(Nrbf::PrimitiveType::Int32)}},
                        true});
    Nrbf::Graph graph;
    constexpr int kLength = 20000;
    std::vector<Nrbf::Value> nodes;
    // The nodes are added with an empty next, because a node's successor does not exist yet; the
    // second loop links them.
    for (int i = 0; i < kLength; ++i)
        nodes.push_back(graph.AddClass(Nrbf::ClassObject{node, {Nrbf::Value(), Nrbf::Primitive(i)}, false}));
    // The remainder closes the cycle: node 19999 points back to node 0.
    for (int i = 0; i < kLength; ++i)
        graph.Class(nodes[i])->values[0] = nodes[(i + 1) % kLength];
    graph.root = nodes[0];
    const auto bytes = Nrbf::Encode(graph);
    ASSERT_TRUE(bytes) << bytes.GetError().message;
    Write("chain", *bytes);

    const Json shown = Show()["files"]["chain"];
    ASSERT_TRUE(shown.contains("objects"));
    // Follow the chain through inline members and references back to the start.
    std::vector<bool> seen(kLength, false);
    const Json* at = &shown["root"];
    // At most 20001 visits: one for each node and one that meets node 0 again, so wrong output
    // cannot keep the loop going.
    for (int steps = 0; steps <= kLength; ++steps) {
        // A node stands either inline or as a reference, whose number is a text key in "objects".
        if (at->contains("ref")) {
            const std::string id = std::to_string((*at)["ref"].get<int>());
            ASSERT_TRUE(shown["objects"].contains(id)) << id;
            at = &shown["objects"][id];
        }
        const int n = (*at)["members"]["n"];
        if (seen[n]) break;
        seen[n] = true;
        at = &(*at)["members"]["next"];
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kLength);
    EXPECT_EQ(Tool("check").status, 0);
}

} // namespace
