// The save store's files: the main table record with its two dictionaries, and single values.
#include "game/foundation/nrbf/HashSize.h"
#include "game/foundation/nrbf/Libraries.h"
#include "game/foundation/nrbf/Reader.h"
#include "game/foundation/nrbf/SaveDataCodec.h"
#include "game/foundation/nrbf/ValueRoots.h"
#include "tests/game/foundation/nrbf/NrbfTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using namespace CommonUI::Nrbf;
using NrbfTest::Bytes;
using NrbfTest::Payload;
using NrbfTest::StreamBuilder;

// Applies the entries with Set in the order given, so a repeated key overwrites the earlier value
// and still counts towards the table's version. Building a map first would lose that second write.
IntTable Ints(std::initializer_list<std::pair<const char*, std::int32_t>> entries) {
    IntTable table;
    for (const auto& [key, value] : entries)
        table.Set(key, value);
    return table;
}

TEST(NrbfSaveData, DictionariesMatchTheRuntimeByteForByte) {
    // Five new keys also leave the table at version 5 with 7 buckets, the numbers the payload
    // records. A different way of filling it could hold the same entries and still give other
    // bytes.
    IntTable five;
    for (int i = 0; i < 5; ++i)
        five.Set(NrbfTest::Numbered("Test", i + 1), i);
    StringTable two;
    two.Set("a", "1");
    two.Set("b", "2");
    const auto ints = EncodeDictionary(five);
    const auto strings = EncodeDictionary(two);
    ASSERT_TRUE(ints && strings);
    EXPECT_EQ(*ints, Payload("dict_string_int_5_genericcmp.bin"));
    EXPECT_EQ(*strings, Payload("dict_string_string_2.bin"));
}

TEST(NrbfSaveData, RuntimeDictionariesReadByMemberNames) {
    IntTable five;
    for (int i = 0; i < 5; ++i)
        five.Set(NrbfTest::Numbered("Test", i + 1), i);
    // The second file's comparer has another type name: it is not looked at.
    for (const char* name : {"dict_string_int_5_genericcmp.bin", "dict_string_int_5_nonrandomcmp.bin"}) {
        SCOPED_TRACE(name);
        const auto table = DecodeIntDictionary(Payload(name));
        ASSERT_TRUE(table) << table.GetError().message;
        EXPECT_EQ(*table, five);
        // One step for each of the five Set calls that an equal table takes, and 7 buckets because
        // five entries no longer fit in 3.
        EXPECT_EQ(table->Version(), 5);
        EXPECT_EQ(table->HashSize(), 7);
    }
    const auto strings = DecodeStringDictionary(Payload("dict_string_string_2.bin"));
    ASSERT_TRUE(strings);
    // Find gives something to dereference, and behind it is an optional string. A stored null is
    // therefore distinct from a key that is absent.
    EXPECT_EQ(*strings->Find("b"), std::optional<std::string>("2"));
    // The outer shape is a dictionary in both files, so it is the value type that makes this one
    // the wrong type.
    EXPECT_EQ(DecodeIntDictionary(Payload("dict_string_string_2.bin")).GetError().code, ErrorCode::WrongType);
}

// Overwrites four bytes in place, lowest byte first, whatever the byte order of the machine. The
// caller must make sure that at + 3 is still inside the buffer.
void PatchI32(Bytes& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

// Copies the half-open range from..to and gives the copied record a new object id. idAt is an
// offset in the whole payload, as from and to are: with from 0x11 and idAt 0x12 the id is patched
// at offset 1 of the copy, just after the record type byte. The source stays untouched.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to, std::size_t idAt, std::int32_t id) {
    Bytes part(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(to));
    PatchI32(part, idAt - from, id);
    return part;
}

// The main file for Ints {level: 3} and Strings {name: "Bob"}, assembled from the records the
// runtime wrote for its own dictionaries (offsets from their walks), renumbered as one graph.
Bytes ExpectedMainFile() {
    const Bytes si = Payload("dict_string_int_5_genericcmp.bin");
    const Bytes ss = Payload("dict_string_string_2.bin");
    // The full generic type names are taken from the payloads themselves, not spelled out here.
    // The string copies the name before the temporary decoded graphs are destroyed at the end of
    // the statement.
    const std::string intDictionary = Decode(si)->Class(Decode(si)->root)->info->name;
    const std::string stringDictionary = Decode(ss)->Class(Decode(ss)->root)->info->name;
    StreamBuilder s;
    s.bytes.assign(si.begin(), si.begin() + 0x11); // header
    s.U8(12).I32(2).Str(std::string(kGameLibrary));
    s.U8(5).I32(1).Str("CommonUI.SaveSystem+SaveData").I32(2).Str("Ints").Str("Strings").U8(3).U8(3);
    // A length is written seven bits at a time, with the top bit meaning that more follows. For
    // 128..255 that makes the first byte equal to the length itself and the second byte 1: a
    // length of 200 gives 0xC8, 0x01. StreamBuilder::Str writes one length byte, so it can't be
    // used here.
    s.U8(static_cast<std::uint8_t>(intDictionary.size()))
        .U8(1); // two-byte length prefix: both names are 128..255 bytes
    s.bytes.insert(s.bytes.end(), intDictionary.begin(), intDictionary.end());
    s.U8(static_cast<std::uint8_t>(stringDictionary.size())).U8(1);
    s.bytes.insert(s.bytes.end(), stringDictionary.begin(), stringDictionary.end());
    // The class record closes with its library id, 2. Its two member values are references to the
    // dictionaries, which follow as objects 3 and 4.
    s.I32(2).U8(9).I32(3).U8(9).I32(4);
    auto append = [&](const Bytes& part) { s.bytes.insert(s.bytes.end(), part.begin(), part.end()); };
    // The slice stops before the dictionary's member values, because the payload's own describe
    // five entries. The next line writes those for a single entry: version 1, comparer 5, 3
    // buckets, pair array 6.
    append(Slice(si, 0x11, 0x2a6, 0x12, 3));
    s.I32(1).U8(9).I32(5).I32(3).U8(9).I32(6);
    append(Slice(ss, 0x11, 0x2a8, 0x12, 4));
    // The one default comparer of both dictionaries.
    s.I32(1).U8(9).I32(5).I32(3).U8(9).I32(7);
    append(Slice(si, 0x2b8, 0x355, 0x2b9, 5));
    Bytes array = Slice(si, 0x355, 0x449, 0x356, 6);
    // The array's element count sits 10 bytes into its record, after the type byte, the id, the
    // array kind and the rank. The payload has five pairs and this file has one.
    PatchI32(array, 0x35f - 0x355, 1);
    append(array);
    // The pair records have negative ids, yet they use up 8 and 10 in the same numbering. The
    // strings around them therefore get 9, 11 and 12.
    append(Slice(si, 0x449, 0x544, 0x44a, -8));
    s.U8(6).I32(9).Str("level").I32(3);
    array = Slice(ss, 0x357, 0x44c, 0x358, 7);
    PatchI32(array, 0x361 - 0x357, 1);
    append(array);
    append(Slice(ss, 0x44c, 0x547, 0x44d, -10));
    // Unlike the Int32 value above, which is written in place, a string value is an object with a
    // record and id of its own.
    s.U8(6).I32(11).Str("name").U8(6).I32(12).Str("Bob");
    return s.End().bytes;
}

// The expected bytes come from the runtime's records and not from the encoder. This catches a
// layout mistake that the encoder and decoder share, which a round trip would let through.
TEST(NrbfSaveData, MainFileHasTheRuntimeLayout) {
    SaveTables tables;
    tables.ints.Set("level", 3);
    tables.strings.Set("name", "Bob");
    const auto bytes = EncodeSaveData(tables);
    ASSERT_TRUE(bytes) << bytes.GetError().message;
    EXPECT_EQ(*bytes, ExpectedMainFile());
}

TEST(NrbfSaveData, MainFileRoundTrips) {
    // Enough entries to make both tables grow several times, with integers from -300 to 393 and a
    // null string at every fifth key.
    SaveTables many;
    for (int i = 0; i < 100; ++i)
        many.ints.Set(NrbfTest::Numbered("key", i), i * 7 - 300);
    for (int i = 0; i < 20; ++i)
        many.strings.Set(NrbfTest::Numbered("s", i),
                         i % 5 == 0 ? std::nullopt : std::optional<std::string>(NrbfTest::Numbered("v", i)));
    // The same key lives in both tables without clashing, and the second Set on ints replaces 1
    // with the smallest Int32.
    SaveTables shared;
    shared.ints.Set("x", 1);
    shared.strings.Set("x", "a");
    shared.ints.Set("x", std::numeric_limits<std::int32_t>::min());
    // Covers an empty key with an empty value, a key outside ASCII, and a 300 byte value whose
    // length needs a two-byte prefix.
    SaveTables text;
    text.strings.Set("", "");
    text.strings.Set("\xE4\xBD\xA0\xE5\xA5\xBD", std::string(300, 'z'));
    const SaveTables cases[] = {SaveTables{}, many, shared, text};
    for (const SaveTables& tables : cases) {
        const auto bytes = EncodeSaveData(tables);
        ASSERT_TRUE(bytes) << bytes.GetError().message;
        const auto read = DecodeSaveData(*bytes);
        ASSERT_TRUE(read) << read.GetError().message;
        EXPECT_EQ(*read, tables);
    }
    // 100 entries fall in the 90..197 step and 20 in the 18..37 step of the growth checked below.
    EXPECT_EQ(many.ints.HashSize(), 197);
    EXPECT_EQ(many.strings.HashSize(), 37);
}

TEST(NrbfSaveData, MapsAreStoredInKeyOrder) {
    // The entries are passed out of order on purpose: b, a, c must come back as a, b, c, with
    // version 3 for three additions.
    const auto bytes = EncodeSaveData({{"b", 2}, {"a", 1}, {"c", 3}}, {{"z", std::nullopt}});
    ASSERT_TRUE(bytes);
    const auto read = DecodeSaveData(*bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->ints.Size(), 3u);
    EXPECT_EQ(read->ints.Entries()[0].key, "a");
    EXPECT_EQ(read->ints.Entries()[2].key, "c");
    EXPECT_EQ(read->ints.Version(), 3);
    EXPECT_EQ(*read->strings.Find("z"), std::nullopt);
}

// The bucket counts the runtime's dictionary goes through as it fills (and stores).
TEST(NrbfSaveData, HashSizeFollowsTheRuntimeGrowth) {
    // Each pair is an entry count and the bucket count expected there. A table grows only when an
    // entry no longer fits, to a prime above twice the old size: the 4th entry takes 3 to 7, the
    // 8th takes 7 to 17, the 18th takes 17 to 37.
    const std::pair<int, std::int32_t> expected[] = {{0, 0},    {1, 3},     {3, 3},     {4, 7},     {7, 7},
                                                     {8, 17},   {17, 17},   {18, 37},   {38, 89},   {89, 89},
                                                     {90, 197}, {198, 431}, {432, 919}, {920, 1931}};
    IntTable table;
    int added = 0;
    for (const auto& [count, hashSize] : expected) {
        // One table is filled further from row to row, so the counts in the list must ascend.
        while (added < count)
            table.Set(NrbfTest::Numbered("k", added++), 0);
        EXPECT_EQ(table.HashSize(), hashSize) << count << " entries";
    }
    // Beyond the table: the next prime, skipping those one above a multiple of 101 (7200493).
    EXPECT_EQ(HashSize::Prime(7199370), 7199371);
    // 7200492 is 101 times 71292, which is why 7200493 is passed over.
    EXPECT_EQ(HashSize::Prime(7200492), 7200511);
}

TEST(NrbfSaveData, VersionCountsAdditionsAndChanges) {
    // Three writes to two keys: the version reaches 3 while the size stays 2, and "a" keeps its
    // first place with the new value 5.
    IntTable table = Ints({{"a", 1}, {"b", 2}, {"a", 5}});
    EXPECT_EQ(table.Version(), 3);
    ASSERT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Entries()[0].key, "a");
    EXPECT_EQ(*table.Find("a"), 5);
    EXPECT_FALSE(table.Contains("c"));
}

// A table read back keeps growing from what the file recorded, as the runtime's does.
TEST(NrbfSaveData, RestoredTablesContinueFromTheFile) {
    auto table = DecodeIntDictionary(Payload("dict_string_int_5_genericcmp.bin"));
    ASSERT_TRUE(table);
    // The file holds five entries in 7 buckets. The sixth and seventh fill them, and the eighth
    // forces the step to 17. The version goes on from the stored 5 to 8.
    table->Set("Test6", 5);
    table->Set("Test7", 6);
    EXPECT_EQ(table->HashSize(), 7);
    table->Set("Test8", 7);
    EXPECT_EQ(table->HashSize(), 17);
    EXPECT_EQ(table->Version(), 8);
    const auto bytes = EncodeDictionary(*table);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*DecodeIntDictionary(*bytes), *table);
}

// Overwrites the first match in a copy of the bytes. The text from must occur in them, and to must
// be as long as from, so that length prefixes and later records keep their places.
Bytes Replace(Bytes bytes, const std::string& from, const std::string& to) {
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    std::copy(to.begin(), to.end(), at);
    return bytes;
}

TEST(NrbfSaveData, ForeignAndDamagedFilesAreErrors) {
    const Bytes good = *EncodeSaveData({{"ab", 1}, {"cd", 2}}, {});
    // The key case searches for the length byte together with the key, so that only a whole
    // two-letter string matches. Its literal is split because c, d, a and b are hex digits and
    // would otherwise be read as part of the \x02 escape.
    const struct {
        const char* label;
        Bytes bytes;
        ErrorCode code;
        // Only a part of the message is compared, so its other wording may change without breaking
        // the case.
        const char* message;
    } cases[] = {
        {"empty file", {}, ErrorCode::Malformed, "at byte 0"},
        {"truncated", Bytes(good.begin(), good.end() - 1), ErrorCode::Malformed, "data ends"},
        {"an Int32 root", Payload("int32_max_root.bin"), ErrorCode::WrongType,
         "not a CommonUI.SaveSystem+SaveData"},
        {"a bare dictionary", Payload("dict_string_string_2.bin"), ErrorCode::WrongType, "not a"},
        {"a key twice",
         Replace(good,
                 "\x02"
                 "cd",
                 "\x02"
                 "ab"),
         ErrorCode::Malformed, "holds the key \"ab\" twice"},
        {"a member renamed", Replace(good, "Strings", "Strinxs"), ErrorCode::Malformed,
         "member Strings is not a dictionary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto read = DecodeSaveData(c.bytes);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.GetError().code, c.code);
        EXPECT_NE(read.GetError().message.find(c.message), std::string::npos) << read.GetError().message;
    }
}

TEST(NrbfSaveData, SingleValuesMatchTheRuntime) {
    EXPECT_EQ(*EncodeInt32Root(std::numeric_limits<std::int32_t>::min()), Payload("int32_min_root.bin"));
    EXPECT_EQ(*EncodeInt32Root(std::numeric_limits<std::int32_t>::max()), Payload("int32_max_root.bin"));
    EXPECT_EQ(*DecodeInt32Root(Payload("int32_min_root.bin")), std::numeric_limits<std::int32_t>::min());
    for (const auto& [text, payload] : {std::pair<std::string, const char*>{"c", "string_c_root.bin"},
                                        {"", "string_empty_root.bin"},
                                        {"\xE4\xBD\xA0\xE5\xA5\xBD", "string_cjk_root.bin"}}) {
        EXPECT_EQ(*EncodeStringRoot(text), Payload(payload));
        EXPECT_EQ(*DecodeStringRoot(Payload(payload)), text);
    }
    EXPECT_EQ(DecodeInt32Root(Payload("string_c_root.bin")).GetError().code, ErrorCode::WrongType);
    // A boxed bool isn't converted to a number: the root must be exactly an Int32.
    EXPECT_EQ(DecodeInt32Root(Payload("bool_true_root.bin")).GetError().code, ErrorCode::WrongType);
    EXPECT_EQ(DecodeStringRoot(Payload("int32_max_root.bin")).GetError().code, ErrorCode::WrongType);
    // The bytes begin like a header record but stop inside the root id, so this is damage and not
    // a wrong type.
    EXPECT_EQ(DecodeStringRoot(Bytes{0, 1}).GetError().code, ErrorCode::Malformed);
}

} // namespace
