/*
 * Gives the save store tests a data folder of their own and direct access to the files in it.
 * SetUp points the engine's persistent path at a new temporary folder before the test body uses
 * the store. A test can then plant bytes, call Restart to drop what the store holds in memory, and
 * see what loading makes of them. The file helpers go past the store, straight to the disk.
 */
#pragma once

#include "support/EngineTest.h"

#include "game/foundation/Logger.h"
#include "game/foundation/SaveSystem.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace SaveStoreTesting {

using Bytes = std::vector<std::uint8_t>;

/// A fresh data folder per test; the store starts as in a new process.
class SaveStoreTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dataDir = TempDir();
        // The slash at the end is needed: file names are appended to this as they are.
        bin = dataDir + "/bin/";
        engine::Paths::SetPersistentDataPath(dataDir);
    }
    void TearDown() override {
        // The switch is static and would otherwise stay on for the next test.
        CommonUI::Logger::LOGGING_ON = false;
        EngineTest::TearDown();
    }

    /// As a new process would: the next use loads the main file again.
    void Restart() { CommonUI::SaveSystem::ResetForTests(); }

    bool Exists(const std::string& name) const { return std::filesystem::exists(bin + name); }
    // A missing file reads as empty bytes; Exists tells the two apart.
    Bytes Read(const std::string& name) const {
        std::ifstream file(bin + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& name, const Bytes& bytes) const {
        std::filesystem::create_directories(bin);
        std::ofstream file(bin + name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    /// Names in the save folder that start with `prefix`, sorted.
    std::vector<std::string> Named(const std::string& prefix) const {
        std::vector<std::string> names;
        // With an error code a missing folder gives an empty list instead of an exception.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(bin, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        // Directory order is unspecified, and tests compare the list as a whole.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& [level, message] : rec.logs)
            lines.push_back(message);
        return lines;
    }

    std::string dataDir;
    std::string bin;
};

} // namespace SaveStoreTesting
