// Streams the runtime itself wrote: every one must read, and writing back what was read must give
// the same bytes wherever the stream holds all that decides the layout.
#include "game/foundation/nrbf/Reader.h"
#include "game/foundation/nrbf/Writer.h"
#include "tests/game/foundation/nrbf/NrbfTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace {

using namespace CommonUI::Nrbf;
using NrbfTest::Payload;

// The runtime gave an id to an object it never wrote (an id is missing from the sequence), which
// no writer can know from the stream; these must still keep their graph when written back.
const std::set<std::string> kIdGaps = {"cookie.bin", "cookiecollection_1_core.bin"};

// Each payload is decoded, encoded and decoded again. Equal bytes show that the writer repeats the
// runtime's layout; equal graphs show that nothing was lost even where the bytes may differ. A
// failed ASSERT leaves the whole test, so payloads after the failing one go unchecked in that run,
// and the trace names the one that stopped it.
TEST(NrbfInterop, EveryPayloadDecodesAndWritesBack) {
    const auto names = NrbfTest::PayloadNames();
    // Without a floor on the count, a short or empty list of names would let the loop pass with
    // little or nothing checked.
    ASSERT_GE(names.size(), 37u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto bytes = Payload(name);
        const auto graph = Decode(bytes);
        ASSERT_TRUE(graph) << graph.GetError().message;
        const auto written = Encode(*graph);
        ASSERT_TRUE(written) << written.GetError().message;
        if (!kIdGaps.count(name)) {
            EXPECT_EQ(*written, bytes);
        }
        // For the payloads in kIdGaps this second decode is what checks the content of the written
        // bytes, as the comparison above is skipped for them.
        const auto reread = Decode(*written);
        ASSERT_TRUE(reread) << reread.GetError().message;
        EXPECT_TRUE(NrbfTest::SameGraph(*graph, *reread));
    }
}

// Throws because the ASSERT macros need a function returning void; GoogleTest reports the
// exception as a failure of the running test. The result refers into the graph, so use it while
// the graph lives.
const ClassObject& RootClass(const Graph& graph) {
    const ClassObject* root = graph.Class(graph.root);
    if (!root) throw std::runtime_error("root is not a class");
    return *root;
}

// A member that is absent and one that holds something other than a primitive, such as a
// reference, end in the same exception, which carries the member's name.
const Primitive& PrimitiveMember(const ClassObject& object, const char* name) {
    const Value* value = object.Member(name);
    if (!value || !value->AsPrimitive()) throw std::runtime_error(std::string("no primitive ") + name);
    return *value->AsPrimitive();
}

// Precondition: the array holds nothing but Int32 primitives, since both lookups are dereferenced
// without a test. A null or a string element must not reach this helper.
std::vector<std::int32_t> Ints(const ArrayObject& array) {
    std::vector<std::int32_t> numbers;
    for (const Value& element : array.elements)
        numbers.push_back(*element.AsPrimitive()->AsInt32());
    return numbers;
}

// One payload and the checks on its graph, run after a successful decode. An ASSERT inside a check
// returns from that lambda alone, so the remaining cases still run.
struct ContentCase {
    const char* payload;
    std::function<void(const Graph&)> check;
};

// What the runtime's values read back as, for the record and value kinds the payloads cover.
const ContentCase kContentCases[] = {
    {"int32_min_root.bin",
     [](const Graph& g) {
         // A boxed number at the root comes back as an object of class System.Int32 with its value
         // in m_value, not as a bare primitive.
         EXPECT_EQ(RootClass(g).info->name, "System.Int32");
         EXPECT_EQ(PrimitiveMember(RootClass(g), "m_value"),
                   Primitive(std::numeric_limits<std::int32_t>::min()));
     }},
    {"bool_true_root.bin",
     [](const Graph& g) { EXPECT_EQ(PrimitiveMember(RootClass(g), "m_value"), Primitive(true)); }},
    {"string_cjk_root.bin", [](const Graph& g) { EXPECT_EQ(*g.String(g.root), "\xE4\xBD\xA0\xE5\xA5\xBD"); }},
    {"string_empty_root.bin", [](const Graph& g) { EXPECT_EQ(*g.String(g.root), ""); }},
    {"int32_array_root.bin",
     [](const Graph& g) {
         EXPECT_EQ(Ints(*g.Array(g.root)), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
     }},
    {"string_array_root.bin",
     [](const Graph& g) {
         const ArrayObject& array = *g.Array(g.root);
         ASSERT_EQ(array.elements.size(), 2u);
         EXPECT_EQ(*g.String(array.elements[1]), "world");
     }},
    {"object_with_arrays.bin",
     [](const Graph& g) {
         const ClassObject& root = RootClass(g);
         const ArrayObject& grid = *g.Array(*root.Member("MultiDimensionalArray"));
         // A rectangular array keeps its elements in one flat list beside its lengths: 3 x 2 gives
         // the six numbers compared below.
         EXPECT_EQ(grid.shape, ArrayShape::Rectangular);
         EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{3, 2}));
         EXPECT_EQ(Ints(grid), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
         const ArrayObject& jagged = *g.Array(*root.Member("JaggedArray"));
         EXPECT_EQ(jagged.shape, ArrayShape::Jagged);
         // A jagged array holds references to its rows, so a row needs a second lookup in the
         // graph and may have a length of its own, here four.
         EXPECT_EQ(Ints(*g.Array(jagged.elements[1])), (std::vector<std::int32_t>{4, 5, 6, 7}));
         const ArrayObject& bytes = *g.Array(*root.Member("ByteArray"));
         EXPECT_EQ(bytes.elements[19], Value(Primitive(std::uint8_t{19})));
         // Tree: left child is a class reached through a forward reference, its children null.
         const ClassObject& tree = *g.Class(g.Array(*root.Member("TreeArray"))->elements[0]);
         // Fields are stored under their real names, and C# names the field behind an automatic
         // property this way, angle brackets included.
         const ClassObject& left = *g.Class(*tree.Member("<Left>k__BackingField"));
         EXPECT_EQ(PrimitiveMember(left, "<Value>k__BackingField"), Primitive(2));
         EXPECT_TRUE(left.Member("<Right>k__BackingField")->IsNull());
     }},
    {"obj_int_string_ushort_uint_ulong_custom.bin",
     [](const Graph& g) {
         const ClassObject& root = RootClass(g);
         // One string object and one record referenced twice stay shared.
         EXPECT_EQ(*root.Member("Member2"), *root.Member("_member3"));
         EXPECT_EQ(*root.Member("Member4"), *root.Member("Member4shared"));
         // The unequal pair gives the two equalities above their meaning: a comparison that held
         // for any two references would fail here.
         EXPECT_NE(*root.Member("Member4"), *root.Member("Member5"));
         EXPECT_EQ(PrimitiveMember(root, "u64"), Primitive(std::numeric_limits<std::uint64_t>::max()));
         EXPECT_EQ(PrimitiveMember(root, "u16"), Primitive(std::uint16_t{65535}));
     }},
    {"font_netfx.bin",
     [](const Graph& g) {
         const ClassObject& root = RootClass(g);
         EXPECT_EQ(root.info->library,
                   "System.Drawing, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b03f5f7f11d50a3a");
         EXPECT_EQ(PrimitiveMember(root, "Size"), Primitive(8.5f));
         const ClassObject& style = *g.Class(*root.Member("Style"));
         // An enumeration reads as a value type object whose number sits in the member value__, so
         // it takes a class lookup and not a primitive one.
         EXPECT_TRUE(style.valueType);
         EXPECT_EQ(PrimitiveMember(style, "value__"), Primitive(8));
     }},
    {"color_root.bin",
     [](const Graph& g) {
         // The number is above the Int32 maximum of 2147483647, so a reader that narrowed it would
         // fail here.
         EXPECT_EQ(PrimitiveMember(RootClass(g), "value"), Primitive(std::int64_t{4284758015}));
         EXPECT_EQ(PrimitiveMember(RootClass(g), "state"), Primitive(std::int16_t{2}));
     }},
    {"cookie.bin",
     [](const Graph& g) {
         const auto stamp = PrimitiveMember(RootClass(g), "m_timeStamp").Get<DateTime>();
         // Get gives null when the primitive holds another type, so this must stop the check
         // before the pointer is used.
         ASSERT_NE(stamp, nullptr);
         // The format packs ticks and kind into one 64-bit value; checking both shows that the
         // kind bits were split off and did not leak into the ticks.
         EXPECT_EQ(stamp->Ticks(), 627616686290000000);
         EXPECT_EQ(stamp->Kind(), 0);
     }},
    {"cookiecollection_1_core.bin",
     [](const Graph& g) {
         const ClassObject& list = *g.Class(*RootClass(g).Member("m_list"));
         const ArrayObject& items = *g.Array(*list.Member("_items"));
         // The list's backing array is longer than its content: one cookie and three unused slots,
         // which must come back as three separate null elements.
         ASSERT_EQ(items.elements.size(), 4u);
         EXPECT_EQ(g.Class(items.elements[0])->info->name, "System.Net.Cookie");
         for (int i = 1; i < 4; ++i)
             EXPECT_TRUE(items.elements[i].IsNull());
     }},
    {"transition_time_core.bin",
     [](const Graph& g) {
         EXPECT_EQ(PrimitiveMember(RootClass(g), "Month"), Primitive(std::uint8_t{3}));
         // Ticks are 100 ns each, so 72000000000 of them are 7200 seconds, or two o'clock.
         EXPECT_EQ(PrimitiveMember(RootClass(g), "TimeOfDay").Get<DateTime>()->Ticks(), 72000000000);
     }},
};

TEST(NrbfInterop, ValuesReadAsTheRuntimeWroteThem) {
    for (const ContentCase& c : kContentCases) {
        SCOPED_TRACE(c.payload);
        const auto graph = Decode(Payload(c.payload));
        ASSERT_TRUE(graph) << graph.GetError().message;
        c.check(*graph);
    }
}

} // namespace
