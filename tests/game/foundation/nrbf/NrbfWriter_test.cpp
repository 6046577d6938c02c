// Writer rules the payloads do not all show, and graphs the writer must refuse.
#include "game/foundation/nrbf/Reader.h"
#include "game/foundation/nrbf/Writer.h"
#include "tests/game/foundation/nrbf/NrbfTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace CommonUI::Nrbf;
using NrbfTest::StreamBuilder;

// Covers the three ways to write nulls: a lone null has a record of its own (10), a run of up to
// 255 has a one-byte count (13), and a longer run has a four-byte count (14). Here these stand for
// 1, 3 and 303 nulls.
TEST(NrbfWriter, NullRunsAreFolded) {
    Graph graph;
    std::vector<Value> elements(305); // null, "a", then 303 nulls
    elements[1] = graph.AddString("a");
    graph.root = graph.AddArray(ArrayObject::Single(TypeInfo::Object(), elements));
    StreamBuilder expected;
    // Ids follow the order of writing and not the order of creation: the array is the root and
    // gets 1, although its string was added to the graph first.
    expected.Header().U8(16).I32(1).I32(305).U8(10).U8(6).I32(2).Str("a").U8(14).I32(303).End();
    const auto bytes = Encode(graph);
    ASSERT_TRUE(bytes) << bytes.GetError().message;
    EXPECT_EQ(*bytes, expected.bytes);

    std::vector<Value> shortRun(4);
    shortRun[0] = graph.AddString("b");
    // The first array and its string remain in the graph but can no longer be reached from the
    // root. They must leave no trace in the bytes, and the ids start at 1 again.
    graph.root = graph.AddArray(ArrayObject::Single(TypeInfo::String(), shortRun));
    StreamBuilder small;
    small.Header().U8(17).I32(1).I32(4).U8(6).I32(2).Str("b").U8(13).U8(3).End();
    EXPECT_EQ(*Encode(graph), small.bytes);
}

// Arrays that are all nulls, or end in a long run of them, take a few bytes for many elements: the
// reader must take them as written, whatever their length against the bytes left.
TEST(NrbfWriter, NullRunArraysReadBack) {
    // The lengths lie on both sides of 255, the largest count that fits the one-byte form. The
    // last case ends in 5000 nulls behind a real element.
    struct Case {
        const char* label;
        std::size_t length;
        int stringAt; // -1: nulls only
    };
    for (const Case& c : {Case{"16 nulls", 16, -1}, Case{"one null", 1, -1}, Case{"255 nulls", 255, -1},
                          Case{"300 nulls", 300, -1}, Case{"a string, then 5000 nulls", 5001, 0}}) {
        SCOPED_TRACE(c.label);
        Graph graph;
        // A default Value is null, so only the string, if there is one, has to be put in.
        std::vector<Value> elements(c.length);
        if (c.stringAt >= 0) elements[static_cast<std::size_t>(c.stringAt)] = graph.AddString("x");
        graph.root = graph.AddArray(ArrayObject::Single(TypeInfo::Object(), elements));
        const auto bytes = Encode(graph);
        ASSERT_TRUE(bytes) << bytes.GetError().message;
        const auto read = Decode(*bytes);
        ASSERT_TRUE(read) << read.GetError().message;
        EXPECT_TRUE(NrbfTest::SameGraph(graph, *read));
    }
    // The runtime's own form of 16 nulls: one ObjectNullMultiple256 record.
    StreamBuilder runtime;
    // Written by hand, so the reader is tested without relying on what Encode chooses to write.
    runtime.Header().U8(16).I32(1).I32(16).U8(13).U8(16).End();
    const auto read = Decode(runtime.bytes);
    ASSERT_TRUE(read) << read.GetError().message;
    const ArrayObject* array = read->Array(read->root);
    // Stops the test if the root isn't an array, because the next lines dereference the pointer.
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->elements.size(), 16u);
    for (const Value& v : array->elements)
        EXPECT_TRUE(v.IsNull());
}

// Reference types may point at each other and at the root; such a graph reads back the same.
TEST(NrbfWriter, ReferenceCyclesAreFine) {
    Graph graph;
    // Both nodes share this one description. Its last field says that the member types are known,
    // and "boxed" is typed as Object so that it can hold a primitive.
    auto info = std::make_shared<const ClassInfo>(
        ClassInfo{"Game.Node",
                  "Game, Version=1.0.0.0",
                  {{"other", TypeInfo::Class("Game.Node", "Game, Version=1.0.0.0")},
                   {"label", TypeInfo::String()},
                   {"boxed", TypeInfo::Object()}},
                  true});
    const Value label = graph.AddString("shared");
    // The first node is created with a null "other", because the second doesn't exist yet. The
    // link is filled in once b is there, which closes the cycle.
    const Value a = graph.AddClass(ClassObject{info, {Value(), label, Primitive(std::int64_t{-5})}, false});
    const Value b = graph.AddClass(ClassObject{info, {a, label, Value()}, false});
    graph.Class(a)->values[0] = b;
    graph.root = a;
    const auto bytes = Encode(graph);
    ASSERT_TRUE(bytes) << bytes.GetError().message;
    const auto read = Decode(*bytes);
    ASSERT_TRUE(read) << read.GetError().message;
    EXPECT_TRUE(NrbfTest::SameGraph(graph, *read));
    const ClassObject& root = *read->Class(read->root);
    // Following "other" twice goes from a to b and back, and must end at the root object itself
    // and not at a copy of it.
    EXPECT_EQ(*read->Class(*root.Member("other"))->Member("other"), read->root);
}

// Each case breaks one rule and must be refused with InvalidGraph and a message that names the
// place. Value-type objects are written inside their owner, so unlike the cycle above they can be
// neither shared nor nested in themselves.
TEST(NrbfWriter, BrokenGraphsAreRefused) {
    auto point = std::make_shared<const ClassInfo>(
        ClassInfo{"P", {}, {{"x", TypeInfo::Of(PrimitiveType::Int32)}}, true});
    auto holder = std::make_shared<const ClassInfo>(
        ClassInfo{"H", {}, {{"a", TypeInfo::SystemClass("P")}, {"b", TypeInfo::SystemClass("P")}}, true});
    // A class whose only member has its own type. It is legal as a description, and it becomes a
    // problem only when a value-type object of it contains itself.
    auto loop =
        std::make_shared<const ClassInfo>(ClassInfo{"L", {}, {{"self", TypeInfo::SystemClass("L")}}, true});
    const struct {
        const char* label;
        // Fills a fresh graph for its case. The lambdas capture the class descriptions by
        // reference, so those must outlive the loop below.
        std::function<void(Graph&)> build;
        const char* message;
    } cases[] = {
        {"no root", [](Graph&) {}, "root must be an object"},
        {"a struct used twice",
         [&](Graph& g) {
             const Value p = g.AddClass(ClassObject{point, {Primitive(1)}, true});
             // The first use, in member a, is fine. The second use is the one refused, which is
             // why the message names b.
             g.root = g.AddClass(ClassObject{holder, {p, p}, false});
         },
         "member b of H uses a value-type object that is already written"},
        {"a struct inside itself",
         [&](Graph& g) {
             // The object has to exist before it can refer to itself, so it starts with a null
             // that the next line replaces. The root is a reference object, so the fault lies only
             // in the value type inside it.
             const Value self = g.AddClass(ClassObject{loop, {Value()}, true});
             g.Class(self)->values[0] = self;
             g.root = g.AddClass(ClassObject{loop, {self}, false});
         },
         "already written"},
        {"a wrong primitive",
         [&](Graph& g) {
             g.root = g.AddClass(ClassObject{point, {Primitive(true)}, false});
         },
         "member x of P must hold a value of type Int32"},
        {"a missing value",
         [&](Graph& g) {
             // The description declares one member and the object brings no values, hence 0 for 1.
             g.root = g.AddClass(ClassObject{point, {}, false});
         },
         "has 0 values for 1"},
        {"a primitive in a string slot",
         [&](Graph& g) { g.root = g.AddArray(ArrayObject::Single(TypeInfo::String(), {Primitive(1)})); },
         "element 0 of an array holds a primitive"},
        {"lengths and elements disagree",
         [&](Graph& g) {
             ArrayObject array = ArrayObject::Single(TypeInfo::Of(PrimitiveType::Int32), {Primitive(1)});
             // Replaces the length that matched the single element.
             array.lengths = {2};
             g.root = g.AddArray(array);
         },
         "declares 2 elements but holds 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Graph graph;
        c.build(graph);
        const auto bytes = Encode(graph);
        ASSERT_FALSE(bytes);
        EXPECT_EQ(bytes.GetError().code, ErrorCode::InvalidGraph);
        EXPECT_NE(bytes.GetError().message.find(c.message), std::string::npos) << bytes.GetError().message;
    }
}

// Every primitive kind written and read back, with the text and UTF-8 forms they take.
TEST(NrbfWriter, EveryPrimitiveRoundTrips) {
    // The order matters: the checks at the end find the decimal as m3 and the date as m11. The
    // three characters take one, two and three bytes in UTF-8, and the date carries kind 1 in its
    // top two bits with 5 ticks below.
    const std::vector<Primitive> values = {
        true,
        std::uint8_t{255},
        char16_t{u'\u20AC'},
        Decimal{"-12.50"},
        -0.25,
        std::int16_t{-2},
        std::int32_t{-3},
        std::int64_t{-4},
        std::int8_t{-5},
        1.5f,
        TimeSpan{-600},
        DateTime{(std::uint64_t{1} << 62) | 5},
        std::uint16_t{6},
        std::uint32_t{7},
        std::uint64_t{8},
        char16_t{u'A'},
        char16_t{u'\u00E9'},
    };
    Graph graph;
    // These two lists run in parallel, so each member added needs a value at the same index.
    std::vector<MemberInfo> members;
    std::vector<Value> inPlace;
    for (std::size_t i = 0; i < values.size(); ++i) {
        members.push_back({NrbfTest::Numbered("m", i), TypeInfo::Of(values[i].Type())});
        inPlace.emplace_back(values[i]);
    }
    // The same values boxed in an object array (MemberPrimitiveTyped) and in typed single arrays.
    members.push_back({"boxed", TypeInfo::ObjectArray()});
    // The array is built before push_back runs, so it holds the 17 plain values and not itself.
    inPlace.push_back(graph.AddArray(ArrayObject::Single(TypeInfo::Object(), inPlace)));
    for (const Primitive& value : values) {
        // Numbering by the current member count keeps the names unique where a type occurs again:
        // the first of these is array18, after 17 plain members and "boxed".
        members.push_back(
            {NrbfTest::Numbered("array", members.size()), TypeInfo::PrimitiveArray(value.Type())});
        inPlace.push_back(graph.AddArray(ArrayObject::Single(TypeInfo::Of(value.Type()), {value, value})));
    }
    graph.root = graph.AddClass(
        ClassObject{std::make_shared<const ClassInfo>(ClassInfo{"All", {}, members, true}), inPlace, false});
    const auto bytes = Encode(graph);
    ASSERT_TRUE(bytes) << bytes.GetError().message;
    const auto read = Decode(*bytes);
    ASSERT_TRUE(read) << read.GetError().message;
    EXPECT_TRUE(NrbfTest::SameGraph(graph, *read));
    const ClassObject& root = *read->Class(read->root);
    // The decimal travels as text, so its trailing zero must survive.
    EXPECT_EQ(root.Member("m3")->AsPrimitive()->Get<Decimal>()->text, "-12.50");
    EXPECT_EQ(root.Member("m11")->AsPrimitive()->Get<DateTime>()->Kind(), 1);
}

// A class written without member types (every value a record of its own) reads and writes back.
TEST(NrbfWriter, UntypedClassesRoundTrip) {
    StreamBuilder s;
    // A class record that lists three member names and no types. Each value must then say what it
    // is: a is a typed Int32 of 7, b is a new string with id 2, and c refers back to that string.
    s.Header().U8(2).I32(1).Str("U").I32(3).Str("a").Str("b").Str("c");
    s.U8(8).U8(8).I32(7).U8(6).I32(2).Str("t").U8(9).I32(2).End();
    const auto graph = Decode(s.bytes);
    ASSERT_TRUE(graph) << graph.GetError().message;
    const ClassObject& root = *graph->Class(graph->root);
    EXPECT_FALSE(root.info->hasMemberTypes);
    EXPECT_EQ(*root.Member("a"), Value(Primitive(7)));
    EXPECT_EQ(*root.Member("b"), *root.Member("c"));
    // Identical bytes show that the missing types are remembered and not filled in when the class
    // is written again.
    EXPECT_EQ(*Encode(*graph), s.bytes);
}

} // namespace
