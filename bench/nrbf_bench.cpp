// Reading and writing the save store's main file ("Prefs") with 100 integer and 20 string keys.
#include "game/foundation/nrbf/Reader.h"
#include "game/foundation/nrbf/SaveDataCodec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace CommonUI::Nrbf;

// Times decoding and encoding of one fixed set of save tables held in memory, with no disk access.
// Prefs fills the tables, PrefsFile encodes them once as input for the two decode benchmarks, and
// the encode benchmark starts from the tables themselves. The integers are i * 37, from 0 to 3663.
SaveTables Prefs() {
    SaveTables tables;
    for (int i = 0; i < 100; ++i)
        tables.ints.Set("Progress_" + std::to_string(i), i * 37);
    for (int i = 0; i < 20; ++i)
        tables.strings.Set("Setting_" + std::to_string(i), "value number " + std::to_string(i));
    return tables;
}

std::vector<std::uint8_t> PrefsFile() {
    auto bytes = EncodeSaveData(Prefs());
    // Without encoded bytes the decode benchmarks have no input, so the program stops here.
    if (!bytes) std::abort();
    return *bytes;
}

void BM_DecodePrefs(benchmark::State& state) {
    const auto bytes = PrefsFile();
    for (auto _ : state) {
        auto tables = DecodeSaveData(bytes);
        if (!tables) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(tables);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodePrefs)->Unit(benchmark::kMicrosecond);

// Stops at the result of Decode, without asking for SaveTables; compare with BM_DecodePrefs.
void BM_DecodePrefsGraphOnly(benchmark::State& state) {
    const auto bytes = PrefsFile();
    for (auto _ : state) {
        auto graph = Decode(bytes);
        benchmark::DoNotOptimize(graph);
    }
}
BENCHMARK(BM_DecodePrefsGraphOnly)->Unit(benchmark::kMicrosecond);

void BM_EncodePrefs(benchmark::State& state) {
    // Built once outside the loop, so filling the tables isn't timed.
    const SaveTables tables = Prefs();
    for (auto _ : state) {
        auto bytes = EncodeSaveData(tables);
        if (!bytes) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodePrefs)->Unit(benchmark::kMicrosecond);

} // namespace
