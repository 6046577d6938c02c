// Arbitrary bytes as a scene file: the loader gives objects or load errors, never a crash.
#include "FileFuzz.h"
#include "engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    file_fuzz::Init("scene", "fuzz.scene.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& file = file_fuzz::WriteInput(data, size);
    file_fuzz::CheckBuilt(engine::SceneLoader::BuildScene(file, file_fuzz::Current().scene));
    return 0;
}
