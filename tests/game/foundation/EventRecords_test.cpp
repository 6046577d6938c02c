// The event records and enumerations are known to reflection under their full names with their numbers.
#include "engine/core/TypeRegistry.h"
#include "game/foundation/Vibrator.h"
#include "game/foundation/events/LevelEnded.h"
#include "game/foundation/events/LevelItemClicked.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Values = std::vector<std::pair<std::string, int>>;

// Types are looked up in the registry by their full names as text, first for mere presence and
// then for the fields and numbers they report. A renamed or unregistered type, a changed field
// count or a renumbered enumeration makes these checks fail, even if the code using the types
// still compiles.
TEST(EventRecords, RegisteredUnderTheirFullNames) {
    for (const char* name : {"CommonUI::Events::CurrencyChanged", "CommonUI::Events::LevelEnded",
                             "CommonUI::Events::LevelStarted", "CommonUI::Events::LevelItemClicked",
                             "CommonUI::Events::PendingUnloadLevel", "CommonUI::Events::PendingRestartLevel",
                             "CommonUI::EventManager", "CommonUI::FSM::StateMachine"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(engine::TypeRegistry::Find(name), nullptr);
    }
    const engine::TypeInfo* changed = engine::TypeRegistry::Find("CommonUI::Events::CurrencyChanged");
    // The assertions stop the test here, before a null pointer is followed or a missing first
    // field is read.
    ASSERT_NE(changed, nullptr);
    ASSERT_EQ(changed->fields.size(), 3u);
    EXPECT_EQ(changed->fields[0].name, "previusAmount");
}

TEST(EventRecords, EnumerationsKeepTheirNumbers) {
    struct Case {
        const char* name;
        Values values;
    };
    const Case cases[] = {
        {"CommonUI::Events::LevelEnded::LevelEndedHint",
         {{"NotSet", 0},
          {"WaitingForUserRespond", 1},
          {"PendingLoadNextLevel", 2},
          {"PendingLoadPreviousLevel", 3}}},
        {"CommonUI::Vibrator::VibrationLength", {{"VeryShort", 0}, {"Short", 1}, {"Medium", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::TypeInfo* t = engine::TypeRegistry::Find(c.name);
        ASSERT_NE(t, nullptr);
        // The lists are compared as wholes, so the order of the entries counts as well as their
        // names and numbers.
        EXPECT_EQ(t->enumValues, c.values);
    }
    // The enumeration in the code is checked too, since the numbers above come from the registry's
    // own list.
    EXPECT_EQ(static_cast<int>(CommonUI::Events::LevelEnded::LevelEndedHint::PendingLoadPreviousLevel), 3);
    EXPECT_EQ(CommonUI::Events::LevelItemClicked(7).level, 7);
}

} // namespace
