// Arbitrary bytes as an input script: read from a file as the program does, it is refused with a
// reason or its events apply, never a crash.
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
std::string g_file;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    char folder[] = "/tmp/vantoro-input-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    g_file = std::string(folder) + "/fuzz.input.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(g_file.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    auto loaded = engine::InputScript::Load(g_file);
    if (!loaded) {
        if (loaded.GetError().message.empty()) std::abort();
        return 0;
    }
    const engine::InputScript& script = *loaded;
    // Every frame that has events, as a run would reach them, plus one past the last.
    std::int64_t previous = -1;
    for (std::int64_t frame : script.Frames()) {
        if (frame == previous) continue;
        previous = frame;
        engine::Input::BeginFrame();
        script.Apply(frame);
    }
    if (script.lastFrame() < INT64_MAX) {
        engine::Input::BeginFrame();
        script.Apply(script.lastFrame() + 1);
    }
    return 0;
}
