// Arbitrary bytes as a template file: the template loader and the builder give an object or load
// errors, never a crash.
#include "FileFuzz.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    file_fuzz::Init("template", "fuzz.template.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& file = file_fuzz::WriteInput(data, size);
    // The same path each time: the cache must not answer with the previous input.
    engine::Assets::ClearCache();
    auto t = engine::Assets::TryLoad<engine::Template>(file);
    if (!t) {
        if (t.GetError().message.empty()) std::abort(); // a refusal says why
        return 0;
    }
    file_fuzz::CheckBuilt(engine::SceneLoader::BuildTemplate(**t, file_fuzz::Current().scene));
    return 0;
}
