// Every program's --help names every option it takes (the manual pages are made from it), and an
// unknown option is named back to the user.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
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
         {"LEVEL", "--all", "--jobs", "--trace", "--seed", "--record", "--screen", "--help", "--version"}},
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

} // namespace
