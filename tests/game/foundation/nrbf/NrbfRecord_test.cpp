// Declared record types: the game's own records and, for byte-exact checks, the records of the
// runtime's payloads declared the same way.
#include "game/foundation/nrbf/Reader.h"
#include "game/foundation/nrbf/RecordCodec.h"
#include "tests/game/foundation/nrbf/NrbfTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using namespace CommonUI::Nrbf;
using NrbfTest::Bytes;
using NrbfTest::Payload;
using NrbfTest::StreamBuilder;

// Library names go into the stream as text, so a change to any character, spacing and capitals
// included, breaks the byte comparisons.
const std::string kTestsLibrary = "System.Runtime.Serialization.Formatters.Tests, Version=4.0.3.0, "
                                  "Culture=neutral, PublicKeyToken=9d77cc7ad39b68eb";
const std::string kDrawing =
    "System.Drawing, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b03f5f7f11d50a3a";

// Runs declare on the new type before handing it out, so callers get it complete. The order of the
// Add calls is the order of the members in the stream. Each call makes a separate type object,
// even for the same name.
std::shared_ptr<RecordType> Type(std::string name, std::string library,
                                 const std::function<void(RecordType&)>& declare) {
    auto type = std::make_shared<RecordType>(std::move(name), std::move(library));
    declare(*type);
    return type;
}

std::shared_ptr<RecordType> SealedType() {
    return Type("System.Runtime.Serialization.Formatters.Tests.SealedObjectWithIntStringFields",
                kTestsLibrary,
                [](RecordType& t) { t.AddInt32("Member1").AddString("Member2").AddString("Member3"); });
}

// The library is a parameter because two payloads hold this same class with the same members and
// differ in the library given for it.
std::shared_ptr<RecordType> TransitionTimeType(const std::string& library) {
    return Type("System.TimeZoneInfo+TransitionTime", library, [](RecordType& t) {
        t.AddPrimitive("TimeOfDay", PrimitiveType::DateTime)
            .AddPrimitive("Month", PrimitiveType::Byte)
            .AddPrimitive("Week", PrimitiveType::Byte)
            .AddPrimitive("Day", PrimitiveType::Byte)
            .AddEnum("DayOfWeek", "System.DayOfWeek", "")
            .AddBoolean("IsFixedDateRule");
    });
}

// DayOfWeek is left unset on purpose of the comparison: its default must be written as the payload
// has it, so the cases cover an enumeration without an assigned value too.
Record TransitionTime(const std::string& library) {
    Record r(TransitionTimeType(library));
    r.SetPrimitive("TimeOfDay", DateTime{72000000000});
    r.SetPrimitive("Month", std::uint8_t{3});
    r.SetPrimitive("Week", std::uint8_t{1});
    r.SetPrimitive("Day", std::uint8_t{15});
    r.SetBoolean("IsFixedDateRule", true);
    return r;
}

// A payload and the function that builds the record equal to it. The record is made when the test
// runs, inside its trace, so an exception from a wrong member name is met there and not while the
// table is set up.
struct RuntimeRecordCase {
    const char* payload;
    std::function<Record()> make;
};

// Records with the member kinds the game declares (ints, strings, nulls, int arrays, enums in
// place, libraries of their own or none), written exactly as the runtime wrote them.
const RuntimeRecordCase kRuntimeRecords[] = {
    {"sealed_int_string_42_null_84.bin",
     [] {
         // Member2 is not set and must be written as null, between the 42 and the "84" of its
         // neighbours.
         Record r(SealedType());
         r.SetInt32("Member1", 42);
         r.SetString("Member3", "84");
         return r;
     }},
    {"sealed_int_string_default.bin", [] { return Record(SealedType()); }},
    {"point_root.bin",
     [] {
         Record r(Type("System.Runtime.Serialization.Formatters.Tests.Point", kTestsLibrary,
                       [](RecordType& t) { t.AddInt32("X").AddInt32("Y"); }));
         r.SetInt32("X", 1);
         r.SetInt32("Y", 2);
         return r;
     }},
    {"version_root.bin",
     [] {
         Record r(Type("System.Version", "", [](RecordType& t) {
             t.AddInt32("_Major").AddInt32("_Minor").AddInt32("_Build").AddInt32("_Revision");
         }));
         for (const auto& [field, value] :
              {std::pair{"_Major", 1}, {"_Minor", 2}, {"_Build", 3}, {"_Revision", 4}})
             r.SetInt32(field, value);
         return r;
     }},
    {"list_int_579.bin",
     [] {
         // The name of a generic class includes its argument with that argument's full library
         // name, and all of it is compared as text. _version is not set and stays at its default,
         // while _size has to be set by hand to match the three items.
         Record r(Type(
             "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
             "PublicKeyToken=b77a5c561934e089]]",
             "", [](RecordType& t) { t.AddInt32Array("_items").AddInt32("_size").AddInt32("_version"); }));
         r.SetInt32Array("_items", std::vector<std::int32_t>{5, 7, 9});
         r.SetInt32("_size", 3);
         return r;
     }},
    {"transition_time_core.bin", [] { return TransitionTime(""); }},
    {"transition_time_netfx.bin",
     [] {
         // This name has "Neutral" with a capital N where the others have a small one; making them
         // alike would break the match with the payload.
         return TransitionTime(
             "System.Core, Version=3.5.0.0, Culture=Neutral, PublicKeyToken=b77a5c561934e089");
     }},
    {"font_netfx.bin",
     [] {
         Record r(Type("System.Drawing.Font", kDrawing, [](RecordType& t) {
             t.AddString("Name")
                 .AddPrimitive("Size", PrimitiveType::Single)
                 .AddEnum("Style", "System.Drawing.FontStyle")
                 .AddEnum("Unit", "System.Drawing.GraphicsUnit");
         }));
         r.SetString("Name", "coreFxAwesomeFont");
         r.SetPrimitive("Size", 8.5f);
         r.SetEnum("Style", 8);
         r.SetEnum("Unit", 2);
         return r;
     }},
};

// The two directions are tested apart: the encoded record is compared with the payload, and the
// payload itself, not the bytes just written, is decoded. An error made alike in writer and reader
// therefore cannot cancel out.
TEST(NrbfRecord, RuntimeRecordsMatchByteForByteAndReadBack) {
    for (const RuntimeRecordCase& c : kRuntimeRecords) {
        SCOPED_TRACE(c.payload);
        const Record record = c.make();
        const auto bytes = EncodeRecord(record);
        ASSERT_TRUE(bytes) << bytes.GetError().message;
        EXPECT_EQ(*bytes, Payload(c.payload));
        const auto read = DecodeRecord(Payload(c.payload), record.TypePointer());
        ASSERT_TRUE(read) << read.GetError().message;
        EXPECT_EQ(*read, record);
    }
}

// The game's records as other parts declare them.
std::shared_ptr<RecordType> LeagueType() {
    return Type("InfiniteLeagueSaveData", std::string(kGameLibrary), [](RecordType& t) {
        t.AddInt32("CurrentCountryIndex")
            .AddInt32("NextCountryIndex")
            .AddInt32Array("levelIndexes")
            .AddInt32("coreSceneIndex");
    });
}

std::shared_ptr<RecordType> SkinItemType() {
    // An enumeration declared without a library takes that of its record; the expected bytes in
    // SkinRecordsHaveTheRuntimeLayout show it with the same library id.
    return Type("Vantoro.SkinSaveDataItem", std::string(kGameLibrary), [](RecordType& t) {
        t.AddInt32("skinID")
            .AddEnum("type", "Vantoro.SkinType")
            .AddBoolean("IsUnlocked")
            .AddBoolean("IsInUsed");
    });
}

std::shared_ptr<RecordType> SkinDataType() {
    const auto item = SkinItemType();
    // The lambda may capture the local item by reference because Type calls it before returning.
    return Type("Vantoro.SkinSaveData", std::string(kGameLibrary),
                [&](RecordType& t) { t.AddRecordArray("data", *item); });
}

// Makes items that differ in each field: ids count up from 100, the type alternates between 0 and
// 1, the first two are unlocked and the first is in use. Item 2, for example, gets id 102, type 0
// and both flags false.
Record SkinData(int items) {
    const auto itemType = SkinItemType();
    std::vector<Record> list;
    for (int i = 0; i < items; ++i) {
        Record item(itemType);
        item.SetInt32("skinID", 100 + i);
        item.SetEnum("type", i % 2);
        item.SetBoolean("IsUnlocked", i < 2);
        item.SetBoolean("IsInUsed", i == 0);
        list.push_back(item);
    }
    // This type declares its items through another SkinItemType object than the one used above, so
    // records must be matched by what their types declare and not by pointer.
    Record data(SkinDataType());
    data.SetRecords("data", std::move(list));
    return data;
}

TEST(NrbfRecord, LeagueRecordHasTheRuntimeLayout) {
    Record league(LeagueType());
    league.SetInt32("CurrentCountryIndex", 2);
    league.SetInt32("NextCountryIndex", 5);
    league.SetInt32Array("levelIndexes", std::vector<std::int32_t>{9, 4, 7});
    league.SetInt32("coreSceneIndex", 1);
    StreamBuilder expected;
    // The library record comes before the class that refers to it and takes id 2; the root keeps
    // id 1. The next free id, 3, goes to the array.
    expected.Header().U8(12).I32(2).Str(std::string(kGameLibrary));
    expected.U8(5).I32(1).Str("InfiniteLeagueSaveData").I32(4);
    expected.Str("CurrentCountryIndex").Str("NextCountryIndex").Str("levelIndexes").Str("coreSceneIndex");
    // First come the four member kinds, in member order, then the extra information for each of
    // them, here four times the code for Int32, and last the library id of the class.
    expected.U8(0).U8(0).U8(7).U8(0).U8(8).U8(8).U8(8).U8(8).I32(2);
    // The values follow in member order: 2 and 5, then a reference to object 3 in place of the
    // level numbers, then 1. The array itself is written after the whole record.
    expected.I32(2).I32(5).U8(9).I32(3).I32(1);
    expected.U8(15).I32(3).I32(3).U8(8).I32(9).I32(4).I32(7).End();
    const auto bytes = EncodeRecord(league);
    ASSERT_TRUE(bytes) << bytes.GetError().message;
    EXPECT_EQ(*bytes, expected.bytes);
    const auto read = DecodeRecord(*bytes, LeagueType());
    ASSERT_TRUE(read) << read.GetError().message;
    EXPECT_EQ(*read, league);
}

TEST(NrbfRecord, SkinRecordsHaveTheRuntimeLayout) {
    const std::string lib(kGameLibrary);
    StreamBuilder expected;
    expected.Header().U8(12).I32(2).Str(lib);
    // The two library ids at the end have different owners: the first belongs to the declared type
    // of the member data, the second to the class being written.
    expected.U8(5)
        .I32(1)
        .Str("Vantoro.SkinSaveData")
        .I32(1)
        .Str("data")
        .U8(4)
        .Str("Vantoro.SkinSaveDataItem[]")
        .I32(2)
        .I32(2);
    expected.U8(9).I32(3);
    expected.U8(7).I32(3).U8(0).I32(1).I32(2).U8(4).Str("Vantoro.SkinSaveDataItem").I32(2);
    // The array holds references to items 4 and 5, which follow it, so both ids must be assigned
    // before either item is written.
    expected.U8(9).I32(4).U8(9).I32(5);
    expected.U8(5)
        .I32(4)
        .Str("Vantoro.SkinSaveDataItem")
        .I32(4)
        .Str("skinID")
        .Str("type")
        .Str("IsUnlocked")
        .Str("IsInUsed");
    // Kinds first, then details: the Int32 code for skinID, name and library for the enumeration,
    // the Boolean code twice, and then the library of the item class itself.
    expected.U8(0).U8(4).U8(0).U8(0).U8(8).Str("Vantoro.SkinType").I32(2).U8(1).U8(1).I32(2);
    // The enumeration stands in place, between skinID and the two flags, as a record of its own.
    // Its id is negative, but the number continues the common count: 1 to 5 are taken, so it gets
    // -6.
    expected.I32(100)
        .U8(5)
        .I32(-6)
        .Str("Vantoro.SkinType")
        .I32(1)
        .Str("value__")
        .U8(0)
        .U8(8)
        .I32(2)
        .I32(0)
        .U8(1)
        .U8(1);
    // The second item repeats no member names: it names object 4 as the source of its description,
    // and its enumeration names -6 in the same way. The values are 101, 1, true and false.
    expected.U8(1).I32(5).I32(4).I32(101).U8(1).I32(-7).I32(-6).I32(1).U8(1).U8(0);
    const auto bytes = EncodeRecord(SkinData(2));
    ASSERT_TRUE(bytes) << bytes.GetError().message;
    EXPECT_EQ(*bytes, expected.End().bytes);
    // Every further item is a ClassWithId record with its enumeration in place: 33 bytes.
    EXPECT_EQ(EncodeRecord(SkinData(7))->size(), EncodeRecord(SkinData(6))->size() + 33);
}

TEST(NrbfRecord, GameRecordsRoundTrip) {
    Record emptyLeague(LeagueType()); // null level array
    Record noSkins(SkinDataType());
    // An empty list and a list that was never set are different values. Both are among the records
    // below, and each must come back as what it was.
    noSkins.SetRecords("data", std::vector<Record>{});
    for (const Record& record :
         {SkinData(0), SkinData(1), SkinData(40), noSkins, Record(SkinDataType()), emptyLeague}) {
        const auto bytes = EncodeRecord(record);
        ASSERT_TRUE(bytes) << bytes.GetError().message;
        const auto read = DecodeRecord(*bytes, record.TypePointer());
        ASSERT_TRUE(read) << read.GetError().message;
        EXPECT_EQ(*read, record);
    }
    const auto read = DecodeRecord(*EncodeRecord(SkinData(3)), SkinDataType());
    // Refers into read, which must outlive it. By the rules in SkinData, index 2 gives 100 + 2 =
    // 102, 2 % 2 = 0 and a locked item.
    const Record& third = (*read->GetRecords("data"))[2];
    EXPECT_EQ(third.GetInt32("skinID"), 102);
    EXPECT_EQ(third.GetEnum("type"), 0);
    EXPECT_FALSE(third.GetBoolean("IsUnlocked"));
}

TEST(NrbfRecord, MismatchedStreamsAreErrors) {
    const auto point = Type("System.Runtime.Serialization.Formatters.Tests.Point", kTestsLibrary,
                            [](RecordType& t) { t.AddInt32("X").AddInt32("Y").AddInt32("Z"); });
    // Keeps the class name of the payload, so the class check passes and the mismatch shows at the
    // member. The same holds for the enumeration variant below.
    const auto sealedAsStrings =
        Type(SealedType()->ClassName(), kTestsLibrary, [](RecordType& t) { t.AddString("Member1"); });
    const auto sealedAsEnum =
        Type(SealedType()->ClassName(), kTestsLibrary, [](RecordType& t) { t.AddEnum("Member3", "E"); });
    // WrongType means that the root is not the class asked for; Malformed covers a root of the
    // right class whose members do not fit, as well as a stream that cannot be read. In the last
    // case three bytes end inside the header, and the reader's own message with its offset is
    // passed on.
    const struct {
        const char* label;
        Bytes bytes;
        std::shared_ptr<RecordType> type;
        ErrorCode code;
        const char* message;
    } cases[] = {
        {"another class", Payload("sealed_int_string_42_null_84.bin"), LeagueType(), ErrorCode::WrongType,
         "not a InfiniteLeagueSaveData"},
        {"a string root", Payload("string_c_root.bin"), LeagueType(), ErrorCode::WrongType, "not a"},
        {"a missing member", Payload("point_root.bin"), point, ErrorCode::Malformed, "member Z of"},
        {"an int read as a string", Payload("sealed_int_string_42_null_84.bin"), sealedAsStrings,
         ErrorCode::Malformed,
         "member Member1 of System.Runtime.Serialization.Formatters.Tests.SealedObjectWithIntStringFields is "
         "not a string"},
        {"a string read as an enum", Payload("sealed_int_string_42_null_84.bin"), sealedAsEnum,
         ErrorCode::Malformed, "is not an Int32 enumeration"},
        {"damaged", Bytes{0, 1, 0}, LeagueType(), ErrorCode::Malformed, "at byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto read = DecodeRecord(c.bytes, c.type);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.GetError().code, c.code);
        EXPECT_NE(read.GetError().message.find(c.message), std::string::npos) << read.GetError().message;
    }
}

TEST(NrbfRecord, MisuseIsRejected) {
    Record league(LeagueType());
    // Mistakes in the calling code throw at once: an unknown member, a value of another type than
    // declared, or a member declared twice. Bad data, in contrast, is returned as an error.
    EXPECT_THROW(league.SetInt32("nope", 1), std::invalid_argument);
    EXPECT_THROW(league.SetString("CurrentCountryIndex", "x"), std::invalid_argument);
    EXPECT_THROW(league.SetPrimitive("CurrentCountryIndex", true), std::invalid_argument);
    EXPECT_THROW(LeagueType()->AddInt32("coreSceneIndex"), std::invalid_argument);
    Record skins(SkinDataType());
    // SetRecords takes a record of the wrong class without complaint; the mismatch comes out when
    // encoding, as an error result and not as an exception.
    skins.SetRecords("data", std::vector<Record>{league});
    const auto bytes = EncodeRecord(skins);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.GetError().code, ErrorCode::InvalidGraph);
}

} // namespace
