// The main file under damage: cut-off and corrupted files, and a process killed while saving.
#include "tests/game/foundation/SaveStoreTest.h"

#include "game/foundation/DurableFile.h"
#include "game/foundation/nrbf/SaveDataCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace SaveStoreTesting;
using CommonUI::SaveSystem;
namespace Nrbf = CommonUI::Nrbf;

Nrbf::SaveTables Stored() {
    Nrbf::SaveTables tables;
    for (const char* key : {"level", "countryIndex", "LevelLoadCount", "GameEconomy", "Trophy"})
        tables.ints.Set(key, static_cast<std::int32_t>(std::string(key).size()) * 11);
    tables.strings.Set("name", "Ana");
    tables.strings.Set("none", std::nullopt);
    return tables;
}

class SaveSystemDamage : public SaveStoreTest {
protected:
    // After a start on `file` the store holds exactly what a reader of the file finds (nothing when
    // it cannot be read), says so when it is damaged, and keeps it aside when it replaces it.
    void ExpectStart(const Bytes& file) {
        Write("Prefs", file);
        const auto decoded = Nrbf::DecodeSaveData(file);
        const bool readable = decoded.Ok();
        const Nrbf::SaveTables expected = readable ? *decoded : Nrbf::SaveTables{};
        Restart();
        rec.logs.clear();
        CommonUI::Logger::LOGGING_ON = true;
        const Nrbf::SaveTables stored = Stored();
        for (const auto& entry : stored.ints.Entries())
            EXPECT_EQ(SaveSystem::GetInt(entry.key),
                      expected.ints.Find(entry.key) ? *expected.ints.Find(entry.key) : 0);
        for (const auto& entry : expected.ints.Entries())
            EXPECT_EQ(SaveSystem::GetInt(entry.key), entry.value);
        for (const auto& entry : expected.strings.Entries())
            EXPECT_EQ(SaveSystem::GetString(entry.key), entry.value);
        EXPECT_EQ(SaveSystem::HasKey("name"),
                  expected.ints.Contains("name") || expected.strings.Contains("name"));
        const bool malformed = !readable && decoded.GetError().code == Nrbf::ErrorCode::Malformed;
        EXPECT_EQ(rec.Logged(">>> Load failed. Error: "), malformed);
        CommonUI::Logger::LOGGING_ON = false;

        SaveSystem::SetInt("fresh", 1);
        Nrbf::SaveTables written = expected;
        written.ints.Set("fresh", 1);
        EXPECT_EQ(Read("Prefs"), *Nrbf::EncodeSaveData(written));
        const auto kept = Named("Prefs.damaged");
        EXPECT_EQ(kept.size(), readable ? 0u : 1u);
        if (!readable && kept.size() == 1) {
            EXPECT_EQ(Read(kept[0]), file);
            std::filesystem::remove(bin + kept[0]);
        }
    }
};

TEST_F(SaveSystemDamage, FileCutAtEveryByte) {
    const Bytes whole = *Nrbf::EncodeSaveData(Stored());
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        ExpectStart(cut);
        if (HasFailure()) break;
    }
}

TEST_F(SaveSystemDamage, RandomlyDamagedFiles) {
    const Bytes whole = *Nrbf::EncodeSaveData(Stored());
    std::mt19937 random(20240611);
    int unreadable = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        Bytes damaged = whole;
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < changes; ++i) {
            const std::size_t at = random() % damaged.size();
            switch (random() % 3) {
            case 0:
                damaged[at] = static_cast<std::uint8_t>(random());
                break;
            case 1:
                damaged[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                break;
            default:
                damaged.insert(damaged.begin() + static_cast<std::ptrdiff_t>(at),
                               static_cast<std::uint8_t>(random()));
            }
        }
        unreadable += Nrbf::DecodeSaveData(damaged).Ok() ? 0 : 1;
        ExpectStart(damaged);
        if (HasFailure()) break;
    }
    // Most damage must have been of the unreadable kind for this to test anything.
    EXPECT_GT(unreadable, 200);
}

// A process killed at any moment of a save leaves the old or the new file, never a broken one.
TEST_F(SaveSystemDamage, KilledWhileSavingLeavesAWholeFile) {
    SaveSystem::SetInt("k", 0);
    std::mt19937 random(7);
    std::int32_t last = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // A fresh store that goes on from the stored value, saving as fast as it can; it says
            // when its first save is done, so that the kill lands inside the loop.
            close(started[0]);
            SaveSystem::ResetForTests();
            std::int32_t i = SaveSystem::GetInt("k") + 1;
            SaveSystem::SetInt("k", i);
            const char ready = 1;
            if (write(started[1], &ready, 1) != 1) _exit(1);
            for (;;)
                SaveSystem::SetInt("k", ++i);
        }
        close(started[1]);
        char ready = 0;
        const bool running = read(started[0], &ready, 1) == 1;
        close(started[0]);
        if (running) std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(running);
        ASSERT_TRUE(WIFSIGNALED(status));

        const auto tables = Nrbf::DecodeSaveData(Read("Prefs"));
        ASSERT_TRUE(tables) << tables.GetError().message;
        ASSERT_EQ(tables->ints.Size(), 1u);
        ASSERT_TRUE(tables->strings.Empty());
        const std::int32_t value = *tables->ints.Find("k");
        // A value this child wrote: it wrote last + 1 before saying so, then last + 2, ...
        EXPECT_GT(value, last);
        last = value;
    }
    EXPECT_TRUE(Named("Prefs.damaged").empty());
}

} // namespace

namespace {

using namespace SaveStoreTesting;
using CommonUI::SaveSystem;

Bytes Garbage(std::uint8_t fill) {
    return Bytes(40, fill);
}

// Runs `body` where a file of mode 000 cannot be opened: in this process, or, for root (who opens
// anything), in a child that has become an ordinary user. True when `body` returned true.
bool WithoutPrivileges(const std::string& folder, const std::function<bool()>& body) {
    if (geteuid() != 0) return body();
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    std::filesystem::permissions(folder + "/bin", std::filesystem::perms::all);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using SaveSystemFaults = SaveStoreTest;

// A save file that exists but cannot be opened is not damaged: nothing may replace it, and the
// game says once that it plays on without saving to it.
TEST_F(SaveSystemFaults, UnreadableMainFileIsNeverReplaced) {
    SaveSystem::SetInt("level", 5);
    SaveSystem::SetInt("GameEconomy", 120);
    const Bytes stored = Read("Prefs");
    std::filesystem::permissions(bin + "Prefs", std::filesystem::perms::none);
    Restart();
    const std::string folder = dataDir;
    const bool ok = WithoutPrivileges(folder, [this] {
        rec.logs.clear();
        const bool empty = SaveSystem::GetInt("level") == 0;
        SaveSystem::SetInt("level", 1);
        SaveSystem::SetInt("GameEconomy", 3);
        SaveSystem::SetIntF("other", 7); // other files still save
        const bool others = SaveSystem::GetIntF("other") == 7;
        const bool once = rec.CountLogs(engine::LogLevel::Error) == 1;
        const bool says = rec.Logged("Permission denied") && rec.Logged("is off until the game restarts");
        return empty && others && once && says && SaveSystem::GetInt("level") == 1;
    });
    EXPECT_TRUE(ok);
    std::filesystem::permissions(bin + "Prefs",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Read("Prefs"), stored);
    EXPECT_TRUE(Named("Prefs.damaged").empty());
    EXPECT_TRUE(Named("Prefs.tmp").empty());
    Restart();
    EXPECT_EQ(SaveSystem::GetInt("level"), 5);
    EXPECT_EQ(SaveSystem::GetInt("GameEconomy"), 120);
}

// Each damaged file found at a start is kept under a name of its own, with the reason logged.
TEST_F(SaveSystemFaults, TwoDamagedFilesGiveTwoKeptCopies) {
    for (std::uint8_t fill : {std::uint8_t{0xAB}, std::uint8_t{0xCD}}) {
        Write("Prefs", Garbage(fill));
        Restart();
        rec.logs.clear();
        SaveSystem::SetInt("level", fill);
        EXPECT_TRUE(rec.Logged("could not be read (at byte 0: "))
            << (rec.logs.empty() ? "" : rec.logs[0].second);
    }
    const auto kept = Named("Prefs.damaged");
    ASSERT_EQ(kept.size(), 2u);
    std::vector<Bytes> contents{Read(kept[0]), Read(kept[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<Bytes>{Garbage(0xAB), Garbage(0xCD)}));
    Restart();
    EXPECT_EQ(SaveSystem::GetInt("level"), 0xCD);
}

// A crash in the middle of a save leaves its scratch file; the next start clears the old ones and
// leaves alone a young one, which may be another writer's save under way.
TEST_F(SaveSystemFaults, ScratchFilesOfCutWritesAreClearedAtStart) {
    Write("Prefs.tmp-a1B2c3", Garbage(1));
    Write("SData.tmp-zzzzzz", Garbage(2));
    Write("Prefs.tmp-young1", Garbage(3));
    Write("notes.tmp-kept", Garbage(4)); // not a scratch name of ours
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"Prefs.tmp-a1B2c3", "SData.tmp-zzzzzz", "notes.tmp-kept"})
        std::filesystem::last_write_time(bin + name, old);
    Restart();
    SaveSystem::GetInt("level");
    EXPECT_EQ(Named("Prefs.tmp"), std::vector<std::string>{"Prefs.tmp-young1"});
    EXPECT_TRUE(Named("SData.tmp").empty());
    EXPECT_TRUE(Exists("notes.tmp-kept"));
}

// Two writers of one file at once: every read sees one whole version, never an empty or mixed one,
// with the flushes to disk and without them (the level checker's throwaway folders).
TEST_F(SaveSystemFaults, TwoWritersNeverTearTheFile) {
    for (const bool flushes : {true, false}) {
        SCOPED_TRACE(flushes ? "flushed" : "not flushed");
        CommonUI::DurableFile::SetFlushes(flushes);
        const Bytes a(20000, 'a'), b(30000, 'b');
        std::filesystem::create_directories(bin);
        CommonUI::DurableFile::Replace(bin, "Prefs", a);
        std::atomic<bool> stop = false;
        std::atomic<int> failures = 0;
        auto writer = [&](const Bytes& content) {
            for (int i = 0; i < 200; ++i)
                if (CommonUI::DurableFile::Replace(bin, "Prefs", content)) ++failures;
        };
        int torn = 0, reads = 0;
        std::thread first(writer, a), second(writer, b);
        std::thread reader([&] {
            while (!stop) {
                const Bytes now = Read("Prefs");
                ++reads;
                if (now != a && now != b) ++torn;
            }
        });
        first.join();
        second.join();
        stop = true;
        reader.join();
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(torn, 0) << "of " << reads << " reads";
        EXPECT_TRUE(Named("Prefs.tmp").empty());
    }
    CommonUI::DurableFile::SetFlushes(true);
}

} // namespace
