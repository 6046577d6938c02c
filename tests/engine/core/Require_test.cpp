// Preconditions: a failed one logs its message at its level and returns from the caller.

#include "engine/core/Log.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

// Tries the precondition macros in a void function and in one that returns a value, with inputs
// that pass and inputs that fail. The counter goes up past the check, so it tells whether the rest
// of the body ran; it is shared, so the test sets it to zero first.
int calls = 0;

void NeedsPositive(int n) {
    ENGINE_REQUIRE(n > 0, Warning, "NeedsPositive: {} is not positive", n);
    ++calls;
}

int Halve(int n) {
    ENGINE_REQUIRE_OR(n % 2 == 0, -1, Error, "Halve: {} is odd", n);
    return n / 2;
}

TEST(Require, AFailedPreconditionLogsAndReturns) {
    testing_support::Recorder rec;
    rec.Start();
    calls = 0;
    NeedsPositive(3);
    NeedsPositive(-2);
    EXPECT_EQ(Halve(8), 4);
    EXPECT_EQ(Halve(7), -1);
    rec.Stop();

    EXPECT_EQ(calls, 1);
    // Exactly two entries, in call order: the passing calls with 3 and 8 must log nothing.
    ASSERT_EQ(rec.logs.size(), 2u);
    EXPECT_EQ(rec.logs[0].first, engine::LogLevel::Warning);
    EXPECT_EQ(rec.logs[0].second, "NeedsPositive: -2 is not positive");
    EXPECT_EQ(rec.logs[1].first, engine::LogLevel::Error);
    EXPECT_EQ(rec.logs[1].second, "Halve: 7 is odd");
}

} // namespace
