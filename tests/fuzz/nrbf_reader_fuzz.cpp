// Feeds arbitrary bytes to the save-file reader: it must return an error or a graph, never crash,
// and whatever it reads must write and read back.
#include "game/foundation/nrbf/Reader.h"
#include "game/foundation/nrbf/RecordCodec.h"
#include "game/foundation/nrbf/SaveDataCodec.h"
#include "game/foundation/nrbf/Writer.h"

#include <cstdlib>
#include <memory>

namespace {

// Runs each input through three decoders: the general graph, the save tables, and a single record
// checked against the layout built here. The first two results are also encoded and decoded again,
// while the third is dropped, so there only a crash counts.
std::shared_ptr<const CommonUI::Nrbf::RecordType> SkinData() {
    using CommonUI::Nrbf::RecordType;
    static const auto type = [] {
        RecordType item("Vantoro.SkinSaveDataItem");
        item.AddInt32("skinID")
            .AddEnum("type", "Vantoro.SkinType")
            .AddBoolean("IsUnlocked")
            .AddBoolean("IsInUsed");
        auto data = std::make_shared<RecordType>("Vantoro.SkinSaveData");
        data->AddRecordArray("data", item);
        return data;
    }();
    return type;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace CommonUI::Nrbf;
    const std::span<const std::uint8_t> bytes(data, size);
    const auto graph = Decode(bytes);
    if (graph) {
        const auto written = Encode(*graph);
        // A graph the encoder refuses is accepted; only output that cannot be read back aborts.
        if (written && !Decode(*written)) std::abort();
    }
    const auto tables = DecodeSaveData(bytes);
    if (tables) {
        const auto written = EncodeSaveData(*tables);
        // Stricter than for graphs: tables that were decoded must encode, and the second reading
        // must equal the first.
        if (!written) std::abort();
        const auto reread = DecodeSaveData(*written);
        if (!reread || !(*reread == *tables)) std::abort();
    }
    (void)DecodeRecord(bytes, SkinData());
    return 0;
}
