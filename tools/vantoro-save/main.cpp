// vantoro-save: inspect and edit the save files of a data folder.
#include "tools/vantoro-save/SaveInspector.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = R"(usage: vantoro-save [--data-dir DIR] COMMAND
Inspects and edits the game's save files.
  show                      every save file of DIR/bin as JSON
  get KEY                   the values under KEY in the main file
  set [--string] KEY VALUE  store an integer (or with --string, text) under KEY
  check                     read every file; exits with 1 when one is damaged
  --data-dir DIR            the data folder (default: the game's, $XDG_DATA_HOME/vantoro)
  --string                  with set: store VALUE as text
  --help, --version
)";

// Prints to the error stream, so that output piped from a command stays free of it, and returns
// the exit code for bad arguments. An empty problem leaves out the first line.
int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "vantoro-save: " << problem << "\n";
    std::cerr << kUsage;
    return 2;
}

// Options are taken out wherever they stand and the remaining words are collected in order, so
// "get KEY --data-dir DIR" works like the usual order. Nothing is run until the whole command line
// has been read.
int Run(int argc, char** argv) {
    std::vector<std::string> words;
    bool asString = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data-dir") {
            if (i + 1 >= argc) return Usage("--data-dir needs a folder");
            // Takes the next argument as well, and must happen before the inspector is built
            // below, because the folder is read from Paths at that point.
            engine::Paths::SetPersistentDataPath(argv[++i]);
        } else if (arg == "--string") {
            asString = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << "vantoro-save " << VANTORO_VERSION << "\n";
            return 0;
        } else if (arg.size() > 1 && arg.starts_with("-")) {
            return Usage("unknown option " + arg);
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty()) return Usage("");
    const std::string& command = words[0];
    // The count includes the command itself, so "get KEY" is 2 and "set KEY VALUE" is 3.
    const auto expect = [&](std::size_t count) { return words.size() == count; };

    // The same folder the game's save store uses.
    const VantoroSave::SaveInspector inspector(engine::Paths::PersistentDataPath() + "/bin/");
    if (command == "show" && expect(1)) return inspector.Show(std::cout, std::cerr);
    if (command == "check" && expect(1)) return inspector.Check(std::cout, std::cerr);
    if (command == "get" && expect(2)) return inspector.Get(words[1], std::cout, std::cerr);
    if (command == "set" && expect(3))
        return inspector.Set(words[1], words[2], asString, std::cout, std::cerr);
    // A known command gets this far just when its word count was wrong, which allows a more exact
    // message than for an unknown one.
    if (command == "show" || command == "check" || command == "get" || command == "set")
        return Usage("wrong number of arguments for " + command);
    return Usage("unknown command " + command);
}

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(true);
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        // Exit code 3 keeps an exception apart from the codes 0 to 2 that the commands return.
        std::cerr << "vantoro-save: " << e.what() << "\n";
        return 3;
    }
}
