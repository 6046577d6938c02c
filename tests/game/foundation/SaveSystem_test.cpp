// The save store: the main table and its file, record files, single-value files, log lines, trace.
#include "tests/game/foundation/SaveStoreTest.h"

#include "game/foundation/SaveKeys.h"
#include "game/foundation/nrbf/Libraries.h"
#include "game/foundation/nrbf/Reader.h"
#include "game/foundation/nrbf/SaveDataCodec.h"
#include "game/foundation/nrbf/ValueRoots.h"
#include "game/match/InfiniteLeagueSaveData.h"
#include "game/skins/SkinSaveData.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>

// A record whose layout breaks its own declaration, so that writing it is a serialization error.
struct BrokenRecord {};

namespace CommonUI {
// Lets SaveSystem::Save accept a BrokenRecord. Type declares "items" as an array of Item records,
// and ToRecord fills it with something else.
template <> struct SaveRecord<BrokenRecord> {
    static const std::shared_ptr<const Nrbf::RecordType>& Type() {
        // Built on the first call and shared afterwards, so the reference returned stays valid for
        // the rest of the run.
        static const auto type = [] {
            auto item = std::make_shared<Nrbf::RecordType>("Item");
            item->AddInt32("x");
            auto declared = std::make_shared<Nrbf::RecordType>("BrokenRecord");
            declared->AddRecordArray("items", *item);
            return std::shared_ptr<const Nrbf::RecordType>(declared);
        }();
        return type;
    }
    static Nrbf::Record ToRecord(const BrokenRecord&) {
        Nrbf::Record record(Type());
        // The element has the outer BrokenRecord type where Item is declared. This mismatch is the
        // one thing wrong with the record, and it is what saving has to report.
        record.SetRecords("items", std::vector<Nrbf::Record>{Nrbf::Record(Type())});
        return record;
    }
    static BrokenRecord FromRecord(const Nrbf::Record&) { return {}; }
};
} // namespace CommonUI

namespace {

using namespace SaveStoreTesting;
using CommonUI::SaveSystem;
namespace Nrbf = CommonUI::Nrbf;
using Vantoro::SkinSaveData;
using Vantoro::SkinSaveDataItem;
using Vantoro::SkinType;

using SaveSystemTest = SaveStoreTest;

// The order of the arguments matters: entries go in one by one, and the encoded bytes depend on
// insertion order and on the number of sets.
Nrbf::SaveTables Tables(std::vector<std::pair<std::string, std::int32_t>> ints,
                        std::vector<std::pair<std::string, std::optional<std::string>>> strings) {
    Nrbf::SaveTables tables;
    for (auto& [key, value] : ints)
        tables.ints.Set(key, value);
    for (auto& [key, value] : strings)
        tables.strings.Set(key, value);
    return tables;
}

// Tests compare whole files with this, so a difference in order or version count fails as surely
// as a wrong value.
Bytes Encoded(const Nrbf::SaveTables& tables) {
    return *Nrbf::EncodeSaveData(tables);
}

InfiniteLeagueSaveData League() {
    return InfiniteLeagueSaveData{3, 1, {4, 8, 15, 16, 23, 42, 2, 7, 9}, 2};
}

// The id 0 occurs under both skin types, and the flags differ between items, so a mix-up of items
// or fields shows. The last item is the one whose stored members are read one by one further down.
SkinSaveData Skins() {
    return SkinSaveData{{{0, SkinType::Character, true, true},
                         {1, SkinType::Character, false, false},
                         {0, SkinType::Ball, true, false},
                         {5, SkinType::Ball, true, true}}};
}

// What the main file holds when the game starts decides the tables, the messages and what the
// next set does with the old file.
TEST_F(SaveSystemTest, MainFileAtStart) {
    // "none" is a key with a null string: it must count as present and still give no value, unlike
    // a key that was never set.
    const Nrbf::SaveTables stored =
        Tables({{"level", 3}, {"countryIndex", 1}}, {{"name", "Ana"}, {"none", std::nullopt}});
    Bytes damaged = Encoded(stored);
    damaged[0] = 0x7F; // no such record kind
    const struct {
        const char* label;
        std::optional<Bytes> file;
        // Kept apart from keptAside because they can differ: a file that holds a lone integer
        // parses well, so no failure is logged, yet it is no save table and must be kept before it
        // is replaced.
        bool loadFailed;
        Nrbf::SaveTables tables;
        bool keptAside;
    } cases[] = {
        {"first run: no file", std::nullopt, false, {}, false},
        {"zero-length file", Bytes{}, true, {}, true},
        {"damaged file", damaged, true, {}, true},
        {"another type at the root", *Nrbf::EncodeInt32Root(5), false, {}, true},
        {"a saved table", Encoded(stored), false, stored, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Copies kept by the case before would otherwise be counted in this one.
        std::filesystem::remove_all(bin);
        if (c.file) Write("Prefs", *c.file);
        // Has to follow the write, since the store reads the main file at its next use and then
        // works from memory.
        Restart();
        CommonUI::Logger::LOGGING_ON = true;
        rec.logs.clear();

        // This first access triggers the load. The accesses after it must add no lines, so the log
        // count further down also shows that the file is read only once.
        EXPECT_EQ(SaveSystem::GetInt("level"),
                  c.tables.ints.Find("level") ? *c.tables.ints.Find("level") : 0);
        EXPECT_EQ(SaveSystem::HasKey("level"), c.tables.ints.Contains("level"));
        EXPECT_EQ(SaveSystem::GetString("name"),
                  c.tables.strings.Find("name") ? *c.tables.strings.Find("name") : std::nullopt);
        EXPECT_EQ(SaveSystem::HasKey("none"), c.tables.strings.Contains("none"));
        EXPECT_EQ(SaveSystem::GetString("none"), std::nullopt);
        EXPECT_FALSE(SaveSystem::HasKey("missing"));
        ASSERT_FALSE(rec.logs.empty());
        EXPECT_EQ(rec.logs[0].second, ">>> Loading from " + bin + "Prefs");
        EXPECT_EQ(rec.Logged(">>> Load failed. Error: "), c.loadFailed);
        EXPECT_EQ(rec.logs.size(), c.loadFailed ? 2u : 1u);
        // Nothing is written at start.
        EXPECT_EQ(Exists("Prefs"), c.file.has_value());
        EXPECT_TRUE(Named("Prefs.damaged").empty());

        // With the switch off, the report about the kept copy must still appear, as an error. The
        // log is not cleared here, so the error count below covers the load as well.
        CommonUI::Logger::LOGGING_ON = false;
        // The first set after the load writes the whole table, and it is this step, not the load,
        // that moves an unusable file aside.
        SaveSystem::SetInt("after", 1);
        Nrbf::SaveTables expected = c.tables;
        expected.ints.Set("after", 1);
        EXPECT_EQ(Read("Prefs"), Encoded(expected));
        const auto kept = Named("Prefs.damaged");
        ASSERT_EQ(kept.size(), c.keptAside ? 1u : 0u);
        if (c.keptAside) {
            EXPECT_EQ(Read(kept[0]), *c.file);
            EXPECT_TRUE(rec.Logged("kept in " + bin + kept[0]));
        }
        EXPECT_EQ(rec.CountLogs(engine::LogLevel::Error), c.keptAside ? 1 : 0);
        // Kept once: a later set leaves the kept copy alone.
        SaveSystem::SetInt("after", 2);
        EXPECT_EQ(Named("Prefs.damaged"), kept);
        if (c.keptAside) {
            EXPECT_EQ(Read(kept[0]), *c.file);
        }
        EXPECT_TRUE(Named("Prefs.tmp").empty());
    }
}

TEST_F(SaveSystemTest, SetsReplaceValuesAndTheTablesStayApart) {
    SaveSystem::SetInt("level", 3);
    EXPECT_EQ(Read("Prefs"), Encoded(Tables({{"level", 3}}, {})));
    SaveSystem::SetInt("level", 4);
    SaveSystem::SetInt("x", 1);
    // The same key as the integer above: the two tables are separate, so neither value replaces
    // the other, and HasKey is true if either table has the key.
    SaveSystem::SetString("x", "a");
    SaveSystem::SetString("name", "Ana");
    SaveSystem::SetString("name", "Bo");
    SaveSystem::SetString("cleared", std::nullopt);
    EXPECT_EQ(SaveSystem::GetInt("x"), 1);
    EXPECT_EQ(SaveSystem::GetString("x"), "a");
    EXPECT_TRUE(SaveSystem::HasKey("x"));
    // A key that exists only among the strings reads as 0 here, the same as a missing one.
    EXPECT_EQ(SaveSystem::GetInt("name"), 0);

    // The file holds the dictionaries as they grew: insertion order, one version step per set.
    Nrbf::SaveTables expected;
    // Both sets of "level" are repeated, not just the last, because the version count is part of
    // the bytes; setting 4 alone would give the same value but another file.
    expected.ints.Set("level", 3);
    expected.ints.Set("level", 4);
    expected.ints.Set("x", 1);
    expected.strings.Set("x", "a");
    expected.strings.Set("name", "Ana");
    expected.strings.Set("name", "Bo");
    expected.strings.Set("cleared", std::nullopt);
    EXPECT_EQ(Read("Prefs"), Encoded(expected));

    Restart();
    EXPECT_EQ(SaveSystem::GetInt("level"), 4);
    EXPECT_EQ(SaveSystem::GetInt("x"), 1);
    EXPECT_EQ(SaveSystem::GetString("x"), "a");
    EXPECT_EQ(SaveSystem::GetString("name"), "Bo");
    EXPECT_TRUE(SaveSystem::HasKey("cleared"));
    EXPECT_EQ(SaveSystem::GetString("cleared"), std::nullopt);
    // A restarted store goes on from the stored versions.
    SaveSystem::SetInt(Vantoro::SaveKeys::Coins, 250);
    // The key is spelled out here while the store was given the constant, so changing the
    // constant, which would orphan stored coins, fails the test.
    expected.ints.Set("GameEconomy", 250);
    // If loading started the version count or the entry order afresh, the values would still be
    // right but these bytes would not.
    EXPECT_EQ(Read("Prefs"), Encoded(expected));
}

TEST_F(SaveSystemTest, MainFileIsTheRuntimesSaveDataRecord) {
    SaveSystem::SetInt("level", 2);
    SaveSystem::SetString("name", "Ana");
    const Bytes bytes = Read("Prefs");
    const auto tables = Nrbf::DecodeSaveData(bytes);
    ASSERT_TRUE(tables) << tables.GetError().message;
    EXPECT_EQ(*tables->ints.Find("level"), 2);
    EXPECT_EQ(*tables->strings.Find("name"), "Ana");

    // Decoded again as a plain object graph, because the codec that reads its own output back
    // would not notice a wrong class or member name.
    const auto graph = Nrbf::Decode(bytes);
    ASSERT_TRUE(graph);
    const Nrbf::ClassObject* root = graph->Class(graph->root);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->info->name, "CommonUI.SaveSystem+SaveData");
    EXPECT_EQ(root->info->library, Nrbf::kGameLibrary);
    ASSERT_EQ(root->info->members.size(), 2u);
    EXPECT_EQ(root->info->members[0].name, "Ints");
    EXPECT_EQ(root->info->members[1].name, "Strings");
    const Nrbf::ClassObject* ints = graph->Class(*root->Member("Ints"));
    ASSERT_NE(ints, nullptr);
    // Only the start of the generic type name is checked; the type arguments after the key type
    // are left open.
    EXPECT_EQ(ints->info->name.rfind("System.Collections.Generic.Dictionary`2[[System.String", 0), 0u);
    // These are looked up by name, so their order is not checked, while the order of the root's
    // two members is.
    for (const char* member : {"Version", "Comparer", "HashSize", "KeyValuePairs"})
        EXPECT_TRUE(ints->info->FindMember(member)) << member;
    EXPECT_EQ(CommonUI::SaveRecordName<SaveSystem::SaveData>(), "CommonUI.SaveSystem+SaveData");
}

TEST_F(SaveSystemTest, RecordFilesRoundTripUnderTheirKeysAndTypeNames) {
    SaveSystem::Save("InfiniteLeague", League());
    SaveSystem::Save(Vantoro::SaveKeys::SkinData, Skins());
    // Without a key the file takes the record's type name, so each record now stands in two files.
    // The namespace is part of that name: "Vantoro.SkinSaveData", but plain
    // "InfiniteLeagueSaveData" for the type outside any namespace.
    SaveSystem::Save(League());
    SaveSystem::Save(Skins());
    for (const char* file : {"InfiniteLeague", "SData", "InfiniteLeagueSaveData", "Vantoro.SkinSaveData"})
        EXPECT_TRUE(SaveSystem::FileExists(file)) << file;
    // Record files are independent of the main table; saving them must not create it.
    EXPECT_FALSE(SaveSystem::FileExists("Prefs"));
    EXPECT_EQ(SaveSystem::Load<InfiniteLeagueSaveData>("InfiniteLeague"), League());
    EXPECT_EQ(SaveSystem::Load<SkinSaveData>("SData"), Skins());
    EXPECT_EQ(SaveSystem::Load<InfiniteLeagueSaveData>(), League());
    EXPECT_EQ(SaveSystem::Load<SkinSaveData>(), Skins());
    // A record that is not a T is no value, without a failure message.
    CommonUI::Logger::LOGGING_ON = true;
    rec.logs.clear();
    // The file is whole and only holds another type, so the caller gets no value and the log shows
    // the loading line alone.
    EXPECT_EQ(SaveSystem::Load<SkinSaveData>("InfiniteLeague"), std::nullopt);
    EXPECT_EQ(Lines(), std::vector<std::string>{">>> Loading from " + bin + "InfiniteLeague"});
    // A missing file is announced like any other load and then gives no value, with no failure
    // line. The log was not cleared, hence two lines in all.
    EXPECT_EQ(SaveSystem::Load<InfiniteLeagueSaveData>("missing"), std::nullopt);
    EXPECT_EQ(Lines().back(), ">>> Loading from " + bin + "missing");
    EXPECT_EQ(Lines().size(), 2u);
    // Empty and default records survive too.
    SaveSystem::Save("empty", SkinSaveData{});
    EXPECT_EQ(SaveSystem::Load<SkinSaveData>("empty"), SkinSaveData{});
    // A file name is not tied to a type: the league record replaces the skin record under the same
    // name.
    SaveSystem::Save("empty", InfiniteLeagueSaveData{});
    EXPECT_EQ(SaveSystem::Load<InfiniteLeagueSaveData>("empty"), InfiniteLeagueSaveData{});
}

// The stored layout other readers bind by name: class names, members in order, member types.
TEST_F(SaveSystemTest, RecordFilesHoldTheDeclaredLayouts) {
    SaveSystem::Save("InfiniteLeague", League());
    SaveSystem::Save("SData", Skins());
    using Kind = Nrbf::BinaryType;
    const auto league = Nrbf::Decode(Read("InfiniteLeague"));
    ASSERT_TRUE(league);
    const Nrbf::ClassObject* root = league->Class(league->root);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->info->name, "InfiniteLeagueSaveData");
    EXPECT_EQ(root->info->library, Nrbf::kGameLibrary);
    // Compared index by index, so a new or reordered member fails here. The primitive type is
    // Int32 in all four, for the array member being the type of its elements.
    const std::vector<std::pair<std::string, Kind>> leagueMembers = {{"CurrentCountryIndex", Kind::Primitive},
                                                                     {"NextCountryIndex", Kind::Primitive},
                                                                     {"levelIndexes", Kind::PrimitiveArray},
                                                                     {"coreSceneIndex", Kind::Primitive}};
    ASSERT_EQ(root->info->members.size(), leagueMembers.size());
    for (std::size_t i = 0; i < leagueMembers.size(); ++i) {
        EXPECT_EQ(root->info->members[i].name, leagueMembers[i].first);
        EXPECT_EQ(root->info->members[i].type.kind, leagueMembers[i].second);
        EXPECT_EQ(root->info->members[i].type.primitive, Nrbf::PrimitiveType::Int32);
    }
    EXPECT_EQ(league->Array(*root->Member("levelIndexes"))->elements.size(), 9u);

    const auto skins = Nrbf::Decode(Read("SData"));
    ASSERT_TRUE(skins);
    const Nrbf::ClassObject* data = skins->Class(skins->root);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->info->name, "Vantoro.SkinSaveData");
    ASSERT_EQ(data->info->members.size(), 1u);
    EXPECT_EQ(data->info->members[0].name, "data");
    const Nrbf::ArrayObject* items = skins->Array(*data->Member("data"));
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->elements.size(), 4u);
    // The fourth item of Skins(): id 5, a ball, unlocked and in use.
    const Nrbf::ClassObject* last = skins->Class(items->elements[3]);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->info->name, "Vantoro.SkinSaveDataItem");
    std::vector<std::string> names;
    for (const auto& member : last->info->members)
        names.push_back(member.name);
    EXPECT_EQ(names, (std::vector<std::string>{"skinID", "type", "IsUnlocked", "IsInUsed"}));
    EXPECT_EQ(*last->Member("skinID")->AsPrimitive()->AsInt32(), 5);
    // An enum is not stored as a bare number but as an object of its own class, whose integer sits
    // in "value__"; 1 is SkinType::Ball.
    const Nrbf::ClassObject* type = skins->Class(*last->Member("type"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->info->name, "Vantoro.SkinType");
    EXPECT_EQ(*type->Member("value__")->AsPrimitive()->AsInt32(), 1);
    EXPECT_EQ(*last->Member("IsInUsed")->AsPrimitive()->AsBoolean(), true);
}

TEST_F(SaveSystemTest, UnreadableRecordFilesAreNoValueWithAMessage) {
    // A league record that lacks a member is read as damaged, like a cut-off file.
    auto partial = std::make_shared<Nrbf::RecordType>("InfiniteLeagueSaveData");
    // The stream itself is well formed and the class name is right; it has just two of the four
    // members, so the error comes from matching the layout.
    partial->AddInt32("CurrentCountryIndex").AddInt32("NextCountryIndex");
    Write("partial", *Nrbf::EncodeRecord(Nrbf::Record(partial)));
    SaveSystem::Save("cut", League());
    Bytes whole = Read("cut");
    // Guards the subtraction below: taking three bytes off a shorter vector would be undefined.
    ASSERT_GT(whole.size(), 3u);
    Write("cut", Bytes(whole.begin(), whole.end() - 3)); // cut off its end
    CommonUI::Logger::LOGGING_ON = true;
    for (const char* file : {"partial", "cut"}) {
        SCOPED_TRACE(file);
        rec.logs.clear();
        EXPECT_EQ(SaveSystem::Load<InfiniteLeagueSaveData>(file), std::nullopt);
        // One line announces the load and one reports the failure.
        ASSERT_EQ(Lines().size(), 2u);
        EXPECT_EQ(Lines()[1].rfind(">>> Load failed. Error: ", 0), 0u) << Lines()[1];
    }
    // The switch off: the store is silent.
    CommonUI::Logger::LOGGING_ON = false;
    rec.logs.clear();
    EXPECT_EQ(SaveSystem::Load<InfiniteLeagueSaveData>("cut"), std::nullopt);
    EXPECT_TRUE(rec.logs.empty());
}

TEST_F(SaveSystemTest, SerializationErrorsLeaveTheFileAndAreLogged) {
    // A good file under the same name comes first, so the test can show that a failed save does
    // not touch it.
    SaveSystem::Save("broken", League());
    const Bytes before = Read("broken");
    CommonUI::Logger::LOGGING_ON = true;
    rec.logs.clear();
    SaveSystem::Save("broken", BrokenRecord{});
    // The saving line comes before the record is turned into bytes, so a save that fails has still
    // been announced.
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0], ">>> Saving to " + bin + "broken");
    EXPECT_EQ(Lines()[1].rfind(">>> Save failed. Error: ", 0), 0u) << Lines()[1];
    EXPECT_EQ(Read("broken"), before);
}

// Writes past `bytes` fail as on a full disk (EFBIG instead of the signal), while it lives.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        // Must come before the limit is lowered: the default action of SIGXFSZ ends the process at
        // the first write that is too long.
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _old;
        // Only the soft limit changes. The hard limit stays as it was, so an ordinary user can
        // raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // A copy would restore the limit and the handler when it died, while the original still
    // counted on them.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk() {
        // The reverse of the constructor: the limit goes back first, so the signal stays ignored
        // for as long as the low limit holds.
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _handler);
    }

private:
    rlimit _old{};
    void (*_handler)(int) = nullptr;
};

TEST_F(SaveSystemTest, WriteErrorsKeepTheValueInMemoryAndTheOldFile) {
    SaveSystem::SetInt("level", 1);
    const Bytes before = Read("Prefs");
    {
        // A full disk: every write of the main file fails part-way, and takes its scratch file with it.
        const FullDisk full(8);
        // Eight bytes is less than any encoded table needs. The limit applies to every file the
        // process writes, so the checks wait until the block has ended.
        SaveSystem::SetInt("level", 2);
        SaveSystem::SetString("name", "Ana");
    }
    EXPECT_EQ(SaveSystem::GetInt("level"), 2);
    EXPECT_EQ(SaveSystem::GetString("name"), "Ana");
    EXPECT_EQ(Read("Prefs"), before);
    // One error for each of the two sets, although the logging switch is off.
    EXPECT_EQ(rec.CountLogs(engine::LogLevel::Error), 2);
    EXPECT_TRUE(rec.Logged("SaveSystem: cannot write " + bin + "Prefs.tmp-"));
    // The prefix also matches scratch files and kept copies, so this shows that neither was left
    // behind.
    EXPECT_EQ(Named("Prefs"), std::vector<std::string>{"Prefs"});

    // A set writes the whole table, not only its own key, so this one success also stores the
    // level and the name whose writes failed. The restart then proves that they come from the
    // file.
    SaveSystem::SetInt("coins", 5);
    Restart();
    EXPECT_EQ(SaveSystem::GetInt("level"), 2);
    EXPECT_EQ(SaveSystem::GetString("name"), "Ana");

    // No folder can be made where a file stands: every kind of write reports it and goes on.
    std::filesystem::remove_all(bin);
    // The temporary stream closes at the end of the statement, so an ordinary file stands at the
    // folder's path before the store tries to write.
    std::ofstream(dataDir + "/bin") << "x";
    rec.logs.clear();
    SaveSystem::SetInt("level", 3);
    SaveSystem::Save("InfiniteLeague", League());
    SaveSystem::SetIntF("n", 1);
    SaveSystem::SetStringF("s", "x");
    // One for each call above: main table, record, integer file and string file.
    EXPECT_EQ(rec.CountLogs(engine::LogLevel::Error), 4);
    EXPECT_EQ(SaveSystem::GetInt("level"), 3);
    // Unlike the main table, a record has no copy in memory, so a failed save leaves nothing to
    // load.
    EXPECT_EQ(SaveSystem::Load<InfiniteLeagueSaveData>("InfiniteLeague"), std::nullopt);
}

TEST_F(SaveSystemTest, SingleValueFiles) {
    SaveSystem::SetIntF("best", -42);
    SaveSystem::SetStringF("motto", "ole");
    EXPECT_EQ(SaveSystem::GetIntF("best"), -42);
    EXPECT_EQ(SaveSystem::GetStringF("motto"), "ole");
    // The file holds the bare value as its root, with no table or key around it.
    EXPECT_EQ(*Nrbf::DecodeInt32Root(Read("best")), -42);
    EXPECT_EQ(*Nrbf::DecodeStringRoot(Read("motto")), "ole");
    // A missing file is the normal case before the first save: it gives the default and logs
    // nothing.
    EXPECT_EQ(SaveSystem::GetIntF("missing"), 0);
    EXPECT_EQ(SaveSystem::GetStringF("missing"), std::nullopt);
    EXPECT_TRUE(rec.logs.empty());

    // A string where a string is asked for is no value; an integer file read as a string too.
    EXPECT_EQ(SaveSystem::GetStringF("best"), std::nullopt);
    EXPECT_TRUE(rec.logs.empty());
    // The other way round it is an error of the caller's.
    EXPECT_EQ(SaveSystem::GetIntF("motto"), 0);
    // The caller gets 0, the same as for a missing file, so this line in the log is the only sign
    // of the mismatch.
    EXPECT_EQ(rec.CountLogs(engine::LogLevel::Error), 1);

    // Damage is reported whatever the switch says, without the logger's prefix.
    Write("best", Bytes{0, 1, 0});
    // A file with no bytes counts as damaged, not as missing.
    Write("motto", Bytes{});
    rec.logs.clear();
    EXPECT_EQ(SaveSystem::GetIntF("best"), 0);
    EXPECT_EQ(SaveSystem::GetStringF("motto"), std::nullopt);
    ASSERT_EQ(rec.logs.size(), 2u);
    for (const auto& [level, line] : rec.logs) {
        // Damage found on reading is logged at Info level, unlike the type mismatch above, which
        // is an error.
        EXPECT_EQ(level, engine::LogLevel::Info);
        EXPECT_EQ(line.rfind("Load failed. Error: ", 0), 0u) << line;
    }
}

TEST_F(SaveSystemTest, LogLinesOfTheFileOperations) {
    CommonUI::Logger::LOGGING_ON = true;
    // Gets the loading of the main file over with, so that its line is not among those compared
    // below.
    SaveSystem::FileExists("x"); // first use
    rec.logs.clear();
    SaveSystem::SetIntF("n", 1);
    SaveSystem::SetStringF("s", "x");
    SaveSystem::Save("InfiniteLeague", League());
    SaveSystem::Load<InfiniteLeagueSaveData>("InfiniteLeague");
    SaveSystem::SetInt("level", 1);
    SaveSystem::GetIntF("n");
    SaveSystem::GetStringF("s");
    // Seven calls give three lines. SetStringF writes without announcing it, unlike SetIntF, and
    // neither SetInt nor the two single-value reads log anything.
    EXPECT_EQ(Lines(), (std::vector<std::string>{">>> Saving to " + bin + "n",
                                                 ">>> Saving to " + bin + "InfiniteLeague",
                                                 ">>> Loading from " + bin + "InfiniteLeague"}));
}

TEST_F(SaveSystemTest, EverySaveIsTraced) {
    SaveSystem::SetInt("level", 1);
    SaveSystem::SetString("name", "Ana");
    SaveSystem::Save("InfiniteLeague", League());
    SaveSystem::Save(Skins());
    SaveSystem::SetIntF("n", 1);
    SaveSystem::SetStringF("s", "x");
    // The reads here must add no event to the trace, which is compared as a whole.
    SaveSystem::Load<InfiniteLeagueSaveData>("InfiniteLeague");
    SaveSystem::GetInt("level");
    std::vector<std::pair<std::string, std::string>> saves;
    // For the main table the key names the entry that was set; for every other file it repeats the
    // file name. The list is compared in call order.
    for (const auto& event : rec.TraceOf("save"))
        saves.emplace_back(event["file"], event["key"]);
    EXPECT_EQ(saves, (std::vector<std::pair<std::string, std::string>>{
                         {"Prefs", "level"},
                         {"Prefs", "name"},
                         {"InfiniteLeague", "InfiniteLeague"},
                         {"Vantoro.SkinSaveData", "Vantoro.SkinSaveData"},
                         {"n", "n"},
                         {"s", "s"}}));
}

} // namespace
