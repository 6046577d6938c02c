// Every program's --help names every option it takes (the manual pages are made from it), and an
// unknown option is named back to the user.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Output {
    int status;
    std::string text;
};

Output Shell(const std::string& command) {
    const std::string cmd = command + " 2>&1";
    Output out{-1, {}};
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        out.text.append(buffer.data(), n);
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

Output RunProgram(const std::string& program, const std::string& args) {
    return Shell(std::string(VANTORO_BINARY_DIR) + "/" + program + " " + args);
}

struct Program {
    const char* name;
    std::vector<const char*> options; // every option the program's parser accepts
};

TEST(CommandLineHelp, ListsEveryOptionAndNamesAnUnknownOne) {
    const Program programs[] = {
        {"vantoro",
         {"--scene", "--headless", "--frames", "--seconds", "--input", "--seed", "--fps", "--data-dir",
          "--trace", "--screen", "--window", "--screenshot", "--ads", "--assets", "--list-scenes",
          "--devtools", "--help", "-h", "--version"}},
        {"vantoro-save", {"--data-dir", "--string", "show", "get", "set", "check", "--help", "--version"}},
        {"vantoro-levelcheck",
         {"LEVEL", "--all", "--jobs", "--trace", "--seed", "--record", "--screen", "--step-offset", "--help",
          "--version"}},
    };
    for (const Program& p : programs) {
        const Output help = RunProgram(p.name, "--help");
        EXPECT_EQ(help.status, 0) << p.name;
        for (const char* option : p.options)
            EXPECT_NE(help.text.find(option), std::string::npos)
                << p.name << " --help does not list " << option;

        const Output version = RunProgram(p.name, "--version");
        EXPECT_EQ(version.status, 0) << p.name;
        EXPECT_NE(version.text.find(p.name), std::string::npos) << version.text;

        const Output unknown = RunProgram(p.name, "--no-such-option");
        EXPECT_EQ(unknown.status, 2) << p.name;
        EXPECT_NE(unknown.text.find("--no-such-option"), std::string::npos) << p.name << ": " << unknown.text;
    }
}

// The window and sound libraries are opened when first used: a headless run loads none of them,
// nor what they pull in (X11, Wayland, PulseAudio, codecs), which was most of its start-up.
TEST(ProgramStartUp, AHeadlessRunLoadsNoWindowOrSoundLibrary) {
    const std::string bin = VANTORO_BINARY_DIR;
    for (const char* program : {"vantoro", "vantoro-levelcheck"}) {
        const Output needed = Shell("readelf -d " + bin + "/" + program);
        ASSERT_NE(needed.text.find("libc.so"), std::string::npos) << needed.text;
        for (const char* library : {"libSDL2", "libX11", "libpulse", "libwayland"})
            EXPECT_EQ(needed.text.find(library), std::string::npos) << program << " links " << library;
    }
    const Output run = Shell("LD_DEBUG=files " + bin + "/vantoro --headless --frames 1 --data-dir " + bin +
                             "/test-output/startup-libraries");
    EXPECT_EQ(run.status, 0) << run.text;
    ASSERT_NE(run.text.find("libc.so"), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("libSDL2"), std::string::npos) << "loaded at run time";
}

// With a window the sound goes to the device (here SDL's file driver), synthesised in the first run
// and read back from the user's cache folder in the next.
TEST(ProgramStartUp, AWindowedRunPlaysThroughTheDeviceAndKeepsItsSoundsOnDisk) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const std::string bin = VANTORO_BINARY_DIR;
    const std::string dir = bin + "/test-output/windowed-sound";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/data");
    // Sanitizer builds: the system's D-Bus and audio libraries keep allocations past exit.
    const std::string run = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + dir +
                            "/device.raw XDG_CACHE_HOME=" + dir + "/cache " + bin + "/vantoro --data-dir " +
                            dir + "/data --screenshot " + dir + "/shot.png --frames 20";
    const auto cached = [&] {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/cache/vantoro/sounds", ec))
            files.push_back(entry.path());
        return files;
    };
    const Output first = Shell(run);
    ASSERT_EQ(first.status, 0) << first.text;
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(dir + "/device.raw", ec), 0u) << first.text;
    const auto files = cached();
    ASSERT_FALSE(files.empty()) << "the music played is kept";
    for (const auto& file : files)
        EXPECT_EQ(file.extension(), ".pcm") << file << ": nothing half written is left";

    // A damaged file is made again, with a warning, and the run goes on.
    std::filesystem::resize_file(files.front(), 10);
    const Output second = Shell(run);
    EXPECT_EQ(second.status, 0) << second.text;
    EXPECT_NE(second.text.find("is damaged"), std::string::npos) << second.text;
    EXPECT_GT(std::filesystem::file_size(files.front()), 10u);
    EXPECT_EQ(cached().size(), files.size());
}

} // namespace
