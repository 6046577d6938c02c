// Whole runs replayed against traces recorded earlier, byte for byte: the input scripts through
// `vantoro --headless`, the bot through `vantoro-levelcheck` on every level, and the core demo.
// Engine work must leave every one of them as it was. After an intended change of behaviour
// (a level layout, a new trace type), re-record with VANTORO_RECORD_TRACES=1 and read the diff.
#include "support/EngineTest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct TraceRun {
    std::string name;    // fixture file name without ".jsonl"
    std::string command; // `{trace}` and `{data}` are filled in
};

std::vector<TraceRun> Runs() {
    const std::string bin = VANTORO_BINARY_DIR;
    const std::string fixtures = VANTORO_TEST_FIXTURES;
    std::vector<TraceRun> runs;
    std::vector<fs::path> scripts;
    for (const auto& e : fs::directory_iterator(fixtures + "/scenarios"))
        if (e.path().extension() == ".json") scripts.push_back(e.path());
    std::sort(scripts.begin(), scripts.end());
    for (const auto& s : scripts)
        runs.push_back({"script-" + s.stem().string(), bin + "/vantoro --headless --seconds 20 --input '" +
                                                           s.string() +
                                                           "' --data-dir '{data}' --trace '{trace}'"});
    runs.push_back(
        {"core-demo-taps", bin + "/vantoro --headless --scene 'Core Demo' --frames 300 --seed 7 --input '" +
                               fixtures + "/scripts/taps.json' --data-dir '{data}' --trace '{trace}'"});
    // The level checker plays from a data folder of its own.
    for (int level = 1; level <= 45; ++level)
        runs.push_back({"level-" + std::to_string(level),
                        bin + "/vantoro-levelcheck " + std::to_string(level) + " --trace '{trace}'"});
    return runs;
}

std::string Fill(std::string s, const std::string& key, const std::string& value) {
    for (size_t p; (p = s.find(key)) != std::string::npos;)
        s.replace(p, key.size(), value);
    return s;
}

class TraceFixtures : public testing_support::EngineTest {};

TEST_F(TraceFixtures, EveryRecordedRunGivesTheSameTraceByteForByte) {
    const bool record = std::getenv("VANTORO_RECORD_TRACES") != nullptr;
    const std::string dir = TempDir();
    const std::string fixtures = std::string(VANTORO_TEST_FIXTURES) + "/traces/";
    if (record) fs::create_directories(fixtures);
    bool changed = false;
    for (const auto& run : Runs()) {
        SCOPED_TRACE(run.name);
        const std::string trace = dir + "/" + run.name + ".jsonl", data = dir + "/data-" + run.name;
        fs::create_directories(data);
        const std::string cmd =
            Fill(Fill(run.command, "{trace}", trace), "{data}", data) + " > /dev/null 2>&1";
        std::system(cmd.c_str()); // a lost level exits 1: the trace tells the story either way
        const std::string got = ReadAll(trace);
        ASSERT_FALSE(got.empty()) << cmd;
        if (record) {
            std::ofstream(fixtures + run.name + ".jsonl", std::ios::binary) << got;
            continue;
        }
        const std::string want = ReadAll(fixtures + run.name + ".jsonl");
        ASSERT_FALSE(want.empty()) << "no recorded trace " << run.name;
        EXPECT_TRUE(got == want) << "the trace of " << run.name << " changed; compare with\n  diff "
                                 << fixtures << run.name << ".jsonl " << trace;
        changed |= got != want;
    }
    if (changed) _temps.clear(); // keep the new traces for the diff
}

} // namespace
