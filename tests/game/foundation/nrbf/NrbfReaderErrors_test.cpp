// Damaged, truncated and hostile streams: always an error with the offset, never a crash, and
// nothing declared by the input is allocated before the input could hold it.
#include "game/foundation/nrbf/Reader.h"
#include "game/foundation/nrbf/Writer.h"
#include "tests/game/foundation/nrbf/NrbfTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace CommonUI::Nrbf;
using NrbfTest::Bytes;
using NrbfTest::StreamBuilder;

// Cuts each payload at every length from 0 to one byte short of the whole; the full length is left
// out because it is valid. The number of decodes grows with the payload's size and each reads up
// to the cut, so large payloads make this test slow.
TEST(NrbfReaderErrors, EveryTruncationIsAnError) {
    for (const std::string& name : NrbfTest::PayloadNames()) {
        SCOPED_TRACE(name);
        const Bytes bytes = NrbfTest::Payload(name);
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            // The span ends at the cut, but the rest of the payload still follows it in memory. A
            // read beyond the cut would therefore find plausible bytes instead of faulting, which
            // is why the error offset is held to the prefix as well.
            const auto result = Decode(std::span(bytes.data(), length));
            ASSERT_FALSE(result) << "prefix of " << length << " bytes was accepted";
            EXPECT_EQ(result.GetError().code, ErrorCode::Malformed);
            // Equality is allowed, because data that runs out is reported at its end: the empty
            // prefix has length 0 and offset 0.
            EXPECT_LE(result.GetError().offset, length);
            EXPECT_NE(result.GetError().message.find("at byte "), std::string::npos);
        }
    }
}

// Whatever damaged input reads must also write and read back.
TEST(NrbfReaderErrors, RandomDamageNeverCrashes) {
    // The fixed seed makes the damage repeatable, since the standard defines the output of
    // mt19937. Adding or reordering payloads shifts the sequence and so changes the damage done to
    // the later ones.
    std::mt19937 random(20240611);
    const std::vector<std::string> names = NrbfTest::PayloadNames();
    int accepted = 0;
    for (const std::string& name : names) {
        const Bytes original = NrbfTest::Payload(name);
        for (int round = 0; round < 300; ++round) {
            // Each round starts again from the intact payload, so damage does not pile up beyond
            // the one to four edits below.
            Bytes bytes = original;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) {
                // The position is drawn anew for each edit because insertions and removals change
                // the size. The modulo needs a buffer that is not empty, which the guard on the
                // removal below preserves.
                const std::size_t at = random() % bytes.size();
                switch (random() % 4) {
                case 0:
                    bytes[at] = static_cast<std::uint8_t>(random());
                    break;
                case 1:
                    // Flips a single bit, a smaller change than the random byte above, so that
                    // neighbouring values of a type or length are tried too.
                    bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                    break;
                case 2:
                    // Inserting or removing a byte shifts all that follows, so later fields are
                    // read from the wrong place; the first two kinds of edit keep the positions.
                    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 static_cast<std::uint8_t>(random()));
                    break;
                default:
                    if (bytes.size() > 1) bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                }
            }
            const auto graph = Decode(bytes);
            if (!graph) {
                EXPECT_EQ(graph.GetError().code, ErrorCode::Malformed);
                continue;
            }
            ++accepted;
            // A graph that could be read may still be refused by the writer, but then with
            // InvalidGraph. If it does write, the result must read back as the same graph.
            const auto written = Encode(*graph);
            if (written) {
                const auto reread = Decode(*written);
                ASSERT_TRUE(reread) << name << ": " << reread.GetError().message;
                EXPECT_TRUE(NrbfTest::SameGraph(*graph, *reread)) << name;
            } else {
                EXPECT_EQ(written.GetError().code, ErrorCode::InvalidGraph);
            }
        }
    }
    // Changed values inside strings and numbers still read; the loop above must have seen some.
    EXPECT_GT(accepted, 0);
}

// A small broken stream with the exact offset the error must carry and a fragment of its message.
// The offset counts from the first byte of the stream, header included.
struct BadStream {
    const char* label;
    Bytes bytes;
    std::size_t offset;
    const char* message;
};

// A boxed Int32 root record up to its member value.
StreamBuilder Int32Root() {
    // The header takes 17 bytes and this record 32 more: 1 for the type, 4 for the id, 13 for the
    // class name with its length byte, 4 for the member count, 8 for the member name and 2 for the
    // member's type. The member value therefore starts at byte 49.
    StreamBuilder s;
    s.Header().U8(4).I32(1).Str("System.Int32").I32(1).Str("m_value").U8(0).U8(8);
    return s;
}

std::vector<BadStream> BadStreams() {
    std::vector<BadStream> cases;
    cases.push_back({"empty", {}, 0, "data ends inside the stream header"});
    cases.push_back({"not a stream", StreamBuilder().U8(0x42).I32(1).bytes, 0,
                     "does not start with a serialization header"});
    // The major version follows the record type and two Int32 ids, hence offset 1 + 4 + 4 = 9.
    cases.push_back({"version 2.0", StreamBuilder().U8(0).I32(1).I32(-1).I32(2).I32(0).End().bytes, 9,
                     "unsupported format version 2.0"});
    // The value fills bytes 49 to 52, so the next record type is looked for at 53, where the data
    // ends.
    cases.push_back({"no message end", Int32Root().I32(7).bytes, 53, "data ends inside a record type"});
    // The same stream with its end byte at 53; the extra byte is at 54.
    cases.push_back(
        {"bytes after the end", Int32Root().I32(7).End().U8(0).bytes, 54, "1 bytes follow the message end"});
    cases.push_back(
        {"unknown record", StreamBuilder().Header().U8(42).End().bytes, 17, "unknown record type 42"});
    // Unlike 42 above, 21 is a known record type, but one that is refused at this place; the
    // message tells the two apart.
    cases.push_back(
        {"method call", StreamBuilder().Header().U8(21).End().bytes, 17, "MethodCall cannot stand"});
    cases.push_back(
        {"null at top level", StreamBuilder().Header().U8(10).End().bytes, 17, "ObjectNull cannot stand"});
    // The offset is that of the root id within the header, though the fault shows itself after the
    // objects have been read.
    cases.push_back({"root never defined", StreamBuilder().Header(5).U8(6).I32(1).Str("x").End().bytes, 1,
                     "root object id 5 is not in the stream"});
    // The error points at the reference record, at 17 + 1 + 4 + 4 = 26. An object may be defined
    // after a reference to it, so the id can be declared missing only once the stream has been
    // read.
    cases.push_back({"dangling reference",
                     StreamBuilder().Header().U8(16).I32(1).I32(1).U8(9).I32(77).End().bytes, 26,
                     "reference to object id 77, which the stream never defines"});
    cases.push_back({"duplicate id",
                     StreamBuilder().Header().U8(16).I32(1).I32(1).U8(6).I32(1).Str("x").End().bytes, 26,
                     "object id 1 appears twice"});
    cases.push_back({"unknown metadata", StreamBuilder().Header().U8(1).I32(1).I32(9).End().bytes, 22,
                     "ClassWithId refers to class metadata 9"});
    // Here the offset is that of the library id itself: 17 + 1 + 4, then 2 for the name "A" and 4
    // for the member count, makes 28.
    cases.push_back({"undeclared library",
                     StreamBuilder().Header().U8(5).I32(1).Str("A").I32(0).I32(3).End().bytes, 28,
                     "library id 3 is not declared"});
    cases.push_back(
        {"Boolean 2",
         StreamBuilder().Header().U8(4).I32(1).Str("B").I32(1).Str("v").U8(0).U8(1).U8(2).End().bytes, 32,
         "Boolean byte 2 is neither 0 nor 1"});
    cases.push_back({"bad member type",
                     StreamBuilder().Header().U8(4).I32(1).Str("B").I32(1).Str("v").U8(9).End().bytes, 30,
                     "member type 9 is not a known type kind"});
    cases.push_back({"String as primitive type",
                     StreamBuilder().Header().U8(4).I32(1).Str("B").I32(1).Str("v").U8(0).U8(18).End().bytes,
                     31, "18 is not a primitive type"});
    // A run of nulls may fill several array elements, but a member needs one value of its own, so
    // even a run of length 1 is refused.
    cases.push_back(
        {"null run in a class",
         StreamBuilder().Header().U8(4).I32(1).Str("B").I32(1).Str("v").U8(1).U8(13).U8(1).End().bytes, 31,
         "a run of nulls stands for member v of B"});
    cases.push_back({"null run past the array",
                     StreamBuilder().Header().U8(16).I32(1).I32(2).U8(13).U8(3).End().bytes, 26,
                     "a run of 3 nulls does not fit the 2 elements"});
    // One of two elements is present, at byte 26; the end marker at 27 arrives where element 1
    // should be.
    cases.push_back({"message end inside an object",
                     StreamBuilder().Header().U8(16).I32(1).I32(2).U8(10).End().bytes, 27,
                     "the message ends inside array element 1"});
    // These three bytes have the shape of a UTF-8 sequence but encode the surrogate U+D800, which
    // UTF-8 forbids, so a test of the bit patterns alone would accept them.
    cases.push_back(
        {"bad Char",
         StreamBuilder().Header().U8(15).I32(1).I32(1).U8(3).U8(0xED).U8(0xA0).U8(0x80).End().bytes, 27,
         "Char is not valid UTF-8"});
    // Exponent notation is refused although common number parsers take it.
    cases.push_back({"bad Decimal",
                     StreamBuilder().Header().U8(15).I32(1).I32(1).U8(5).Str("1e5").End().bytes, 27,
                     "Decimal text \"1e5\" is not a number"});
    return cases;
}

TEST(NrbfReaderErrors, ErrorsNameWhatAndWhere) {
    for (const BadStream& c : BadStreams()) {
        SCOPED_TRACE(c.label);
        const auto result = Decode(c.bytes);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.GetError().code, ErrorCode::Malformed);
        EXPECT_EQ(result.GetError().offset, c.offset) << result.GetError().message;
        EXPECT_NE(result.GetError().message.find(c.message), std::string::npos) << result.GetError().message;
        // Searching backwards from position 0 can match at the start only, so this checks a
        // prefix. The number in the text must equal the offset field.
        EXPECT_EQ(result.GetError().message.rfind("at byte " + std::to_string(c.offset) + ": ", 0), 0u);
    }
}

// Each declares far more than the few bytes that follow. Allocating first would exhaust memory
// (or trip the sanitizer's allocation limit) instead of failing here.
TEST(NrbfReaderErrors, HugeDeclaredSizesAreRejectedBeforeAllocating) {
    constexpr std::int32_t kHuge = 0x7FFFFFFF;
    struct Case {
        const char* label;
        Bytes bytes;
        const char* message;
    };
    // The string length is stored seven bits to a byte, lowest first: four times 7 bits and 3 more
    // give 31 ones, or 2147483647. Several cases would overflow a careless size check: that many
    // Int64 values need about 2^34 bytes, and three such lengths multiply to about 2^93. In the
    // object array a single short run of nulls claims to fill all elements, so the elements cannot
    // be bounded by the records present.
    const Case cases[] = {
        {"string length",
         StreamBuilder().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).End().bytes,
         "declares 2147483647 bytes but only 1 are left"},
        {"Int64 array", StreamBuilder().Header().U8(15).I32(1).I32(kHuge).U8(9).End().bytes,
         "2147483647 Int64 values, more than the bytes left"},
        {"Boolean array", StreamBuilder().Header().U8(15).I32(1).I32(kHuge).U8(1).End().bytes,
         "2147483647 Boolean values, more than the bytes left"},
        {"object array", StreamBuilder().Header().U8(16).I32(1).I32(kHuge).U8(14).I32(kHuge).End().bytes,
         "more than the stream can hold"},
        {"string array", StreamBuilder().Header().U8(17).I32(1).I32(kHuge).End().bytes,
         "more than the stream can hold"},
        {"rank", StreamBuilder().Header().U8(7).I32(1).U8(2).I32(kHuge).End().bytes,
         "data ends inside the array dimensions"},
        {"rectangular lengths",
         StreamBuilder()
             .Header()
             .U8(7)
             .I32(1)
             .U8(2)
             .I32(3)
             .I32(kHuge)
             .I32(kHuge)
             .I32(kHuge)
             .U8(2)
             .End()
             .bytes,
         "more than the stream can hold"},
        {"member count", StreamBuilder().Header().U8(4).I32(1).Str("C").I32(kHuge).End().bytes,
         "declares 2147483647 members but only 1 bytes are left"},
        {"null run", StreamBuilder().Header().U8(16).I32(1).I32(3).U8(14).I32(kHuge).End().bytes,
         "a run of 2147483647 nulls does not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = Decode(c.bytes);
        ASSERT_FALSE(result);
        EXPECT_NE(result.GetError().message.find(c.message), std::string::npos) << result.GetError().message;
        EXPECT_EQ(result.GetError().code, ErrorCode::Malformed);
    }
}

// Arrays nested in arrays, each declaring as many elements as the bytes left: the total held to
// the input size keeps their sum linear.
TEST(NrbfReaderErrors, NestedArraysShareOneElementBudget) {
    StreamBuilder s;
    s.Header();
    const int levels = 200;
    for (int i = 0; i < levels; ++i)
        s.U8(16).I32(i + 1).I32(1 << 16);
    const auto result = Decode(s.End().bytes);
    ASSERT_FALSE(result);
    EXPECT_NE(result.GetError().message.find("more than the stream can hold"), std::string::npos);
}

// Objects nested in place a hundred thousand deep: no recursion follows the input's depth, in
// reading or writing.
TEST(NrbfReaderErrors, DeepNestingNeedsNoDeepStack) {
    constexpr int kDepth = 100000;
    Graph graph;
    // All nodes share this one description, so the graph costs one object per level and not a copy
    // of the member list as well.
    auto info = std::make_shared<const ClassInfo>(
        ClassInfo{"Node", {}, {{"next", TypeInfo::SystemClass("Node")}}, true});
    // Built from the inside out: the default value ends the chain, and each new node takes the
    // previous one as its member. The node added last is the outermost and becomes the root.
    Value next;
    for (int i = 0; i < kDepth; ++i)
        next = graph.AddClass(ClassObject{info, {next}, true});
    graph.root = next;
    const auto bytes = Encode(graph);
    ASSERT_TRUE(bytes) << bytes.GetError().message;
    const auto read = Decode(*bytes);
    ASSERT_TRUE(read) << read.GetError().message;
    // Each level must come back as an object of its own, neither merged with another nor dropped.
    EXPECT_EQ(read->Size(), static_cast<std::size_t>(kDepth));
    EXPECT_TRUE(NrbfTest::SameGraph(graph, *read));
}

} // namespace
