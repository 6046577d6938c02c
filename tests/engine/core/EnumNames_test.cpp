// Enums declared with their names: the names, the values their initialisers give, and the data
// files that read them.

#include "engine/core/EnumNames.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Reflect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace enum_names_test {

// Declares one enum at namespace scope and one inside a struct, then checks their names and values
// and their passage through JSON. The reflect macros name both enums in full from global scope,
// and FieldCodec does the reading and writing. An enumerator without an initialiser counts on from
// the one before: Both is 2 | 4 = 6, so Last is 7.
ENGINE_ENUM(Flags, None = 0, A = 1 << 1, B = 1 << 2, Both = A | B, // initialisers name each other
            Last);

struct Holder {
    ENGINE_MEMBER_ENUM(Mode, Idle, Running = 7, Done);
    Mode mode = Mode::Idle;
};

} // namespace enum_names_test

ENGINE_REFLECT_ENUM(enum_names_test::Flags);
ENGINE_REFLECT_ENUM(enum_names_test::Holder::Mode);

namespace {

using enum_names_test::Flags;
using enum_names_test::Holder;

TEST(EnumNames, NamesAndValuesFollowTheDeclaration) {
    const std::vector<std::pair<std::string, int>> flags = {
        {"None", 0}, {"A", 2}, {"B", 4}, {"Both", 6}, {"Last", 7}};
    // Comparing vectors also pins the order of the entries to the order of declaration.
    EXPECT_EQ(engine::EnumEntries<Flags>(), flags);
    const std::vector<std::pair<std::string, int>> modes = {{"Idle", 0}, {"Running", 7}, {"Done", 8}};
    EXPECT_EQ(engine::EnumEntries<Holder::Mode>(), modes);

    EXPECT_EQ(engine::EnumName(Flags::Both), "Both");
    EXPECT_EQ(engine::EnumName(Holder::Mode::Done), "Done");
    EXPECT_EQ(engine::EnumName(static_cast<Flags>(3)), ""); // no enumerator has it
    EXPECT_EQ(engine::EnumValue<Flags>("B"), Flags::B);
    // Lookup by name is case-sensitive and reports a miss as nullopt, while a value without a name
    // gives an empty string.
    EXPECT_EQ(engine::EnumValue<Flags>("b"), std::nullopt);
}

TEST(EnumNames, DataFilesReadTheRegisteredNames) {
    // A name or a number is accepted. The failing rows expect Idle, the value a new Holder starts
    // with.
    struct Case {
        nlohmann::json value;
        Holder::Mode expected;
        bool error;
    } cases[] = {
        {"Running", Holder::Mode::Running, false},
        {8, Holder::Mode::Done, false},
        {"Walking", Holder::Mode::Idle, true},
        {true, Holder::Mode::Idle, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        std::vector<engine::LoadError> errors;
        engine::LoadContext ctx;
        ctx.errors = &errors;
        Holder h;
        engine::FieldCodec<Holder::Mode>::Read(h.mode, c.value, ctx);
        EXPECT_EQ(h.mode, c.expected);
        EXPECT_EQ(!errors.empty(), c.error);
        nlohmann::json written;
        engine::FieldCodec<Holder::Mode>::Write(h.mode, written);
        // Writing uses the name whatever form was read, so 8 goes back out as "Done".
        EXPECT_EQ(written, engine::EnumName(c.expected));
    }
}

} // namespace
