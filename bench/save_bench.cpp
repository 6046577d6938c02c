// The save store's costs: a durable SetInt (median and 99th percentile, beside the floor of one
// plain 4 KiB write + fsync on the same disk) and reading a "Prefs" of 100 integers and 20 strings.
#include "game/foundation/SaveSystem.h"
#include "game/foundation/nrbf/SaveDataCodec.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using CommonUI::SaveSystem;
using Clock = std::chrono::steady_clock;

std::string FreshDataDir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / ("vantoro-bench-" + std::string(name));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Median and 99th percentile of the per-call times, in microseconds.
void Report(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_SetIntDurable(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const std::string dir = FreshDataDir("setint");
    engine::Paths::SetPersistentDataPath(dir);
    SaveSystem::ResetForTests();
    // A table of the game's size: a handful of progress values and a few strings.
    for (const char* key :
         {"level", "countryIndex", "LevelLoadCount", "GameEconomy", "GameEconomy_gem", "Trophy", "SkinColor"})
        SaveSystem::SetInt(key, 1);
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    std::int32_t value = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        SaveSystem::SetInt("GameEconomy", ++value);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Report(state, micros);
    SaveSystem::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetIntDurable)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor: rewriting one 4 KiB file in place and flushing it, without the rename that makes it safe.
void BM_PlainFlush4KiB(benchmark::State& state) {
    const std::string dir = FreshDataDir("flush");
    const std::string path = dir + "/file";
    const std::vector<char> page(4096, 'x');
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = Clock::now();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, page.data(), page.size()) != static_cast<ssize_t>(page.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("write failed");
            if (fd >= 0) ::close(fd);
            break;
        }
        ::close(fd);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Report(state, micros);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlainFlush4KiB)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

std::vector<std::uint8_t> LargePrefs() {
    CommonUI::Nrbf::SaveTables tables;
    for (int i = 0; i < 100; ++i)
        tables.ints.Set("Progress_" + std::to_string(i), i * 37);
    for (int i = 0; i < 20; ++i)
        tables.strings.Set("Setting_" + std::to_string(i), "value number " + std::to_string(i));
    auto bytes = CommonUI::Nrbf::EncodeSaveData(tables);
    if (!bytes) std::abort();
    return *bytes;
}

// Decoding the main file into the store's table.
void BM_DecodePrefs100Ints20Strings(benchmark::State& state) {
    const auto bytes = LargePrefs();
    for (auto _ : state) {
        auto data = CommonUI::DecodeSaveRecord<SaveSystem::SaveData>(bytes);
        if (!data) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(data);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodePrefs100Ints20Strings)->Unit(benchmark::kMicrosecond);

// The store's first use on that file: read from disk (page cache) and decode.
void BM_FirstUseLoadsPrefs(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const std::string dir = FreshDataDir("load");
    std::filesystem::create_directories(dir + "/bin");
    const auto bytes = LargePrefs();
    std::ofstream(dir + "/bin/Prefs", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    engine::Paths::SetPersistentDataPath(dir);
    for (auto _ : state) {
        SaveSystem::ResetForTests();
        benchmark::DoNotOptimize(SaveSystem::GetInt("Progress_99"));
    }
    if (SaveSystem::GetInt("Progress_99") != 99 * 37) state.SkipWithError("wrong value loaded");
    SaveSystem::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FirstUseLoadsPrefs)->Unit(benchmark::kMicrosecond);

} // namespace
