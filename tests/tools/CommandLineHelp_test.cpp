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

Output RunProgram(const std::string& program, const std::string& args) {
    const std::string cmd = std::string(VANTORO_BINARY_DIR) + "/" + program + " " + args + " 2>&1";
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
         {"LEVEL", "--all", "--trace", "--seed", "--record", "--screen", "--step-offset", "--help",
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

} // namespace
