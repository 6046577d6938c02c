// The save store's logger: ">>> " lines on the engine log, silent while the switch is off.
#include "game/foundation/Logger.h"

#include "support/EngineTest.h"

using CommonUI::Logger;
using engine::LogLevel;

namespace {

// One fixed set of calls is written with the switch off and then on, and the lines that arrive on
// the engine log are compared with their levels and order. The forced calls ignore the switch; the
// others depend on it.
class LoggerTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // The switch is static, so a test that turns it on would otherwise change what the next
        // one sees.
        Logger::LOGGING_ON = false;
        EngineTest::TearDown();
    }
    using Lines = std::vector<std::pair<LogLevel, std::string>>;
    Lines Logs() const { return rec.logs; }
    static void WriteAll() {
        Logger::Log("a");
        Logger::LogForce("b");
        Logger::LogError("c");
        Logger::LogErrorForce("d");
        // The text comes first in the call but last in the line, after the class, method and note.
        Logger::Log("e", "SaveSystem", "Load", "note");
        Logger::LogError("f", "SaveSystem", "Save", "disk");
    }
};

TEST_F(LoggerTest, SwitchIsOffSoOnlyTheForcedLinesAppear) {
    EXPECT_FALSE(Logger::LOGGING_ON);
    WriteAll();
    EXPECT_EQ(Logs(), (Lines{{LogLevel::Info, ">>> b"}, {LogLevel::Error, ">>> d"}}));
}

TEST_F(LoggerTest, SwitchOnLetsEveryLineThrough) {
    Logger::LOGGING_ON = true;
    WriteAll();
    EXPECT_EQ(Logs(), (Lines{{LogLevel::Info, ">>> a"},
                             {LogLevel::Info, ">>> b"},
                             {LogLevel::Error, ">>> c"},
                             {LogLevel::Error, ">>> d"},
                             {LogLevel::Info, ">>> SaveSystem.Load: note: e"},
                             {LogLevel::Error, ">>> SaveSystem.Save: disk: f"}}));
}

} // namespace
