#pragma once

#include "engine/app/Context.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

/// Records log lines and trace events for assertions.
struct Recorder {
    std::vector<std::pair<engine::LogLevel, std::string>> logs;
    std::vector<nlohmann::ordered_json> trace;
    int logId = 0;

    void Start();
    void Stop();
    bool Logged(const std::string& fragment) const;
    int CountLogs(engine::LogLevel level) const;
    std::vector<nlohmann::ordered_json> TraceOf(const std::string& type) const;
};

/// Base fixture: a fresh engine context for each test (the game's statics reset with it), the real
/// assets folder, quiet log.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs `n` frames of `dt` real seconds.
    void RunFrames(int n, double dt = 1.0 / 60.0);
    /// Runs frames until `seconds` of game time passed (or a frame limit is hit).
    void RunSeconds(double seconds, double dt = 1.0 / 60.0);
    static std::string FixturePath(const std::string& relative);
    /// The first object named `name`, inactive ones included; a failure when there is none.
    static engine::SceneObject* FindObject(const std::string& name);
    /// A fresh context in place of the test's own, as a new run of the program gets.
    void NewContext();
    /// A fresh temporary folder for this test.
    std::string TempDir();

    Recorder rec;
    std::vector<std::string> _temps;
    std::unique_ptr<engine::Context> _context;
};

} // namespace testing_support
