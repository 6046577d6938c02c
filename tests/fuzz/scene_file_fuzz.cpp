// Arbitrary bytes as a scene file: the loader gives objects or load errors, never a crash.
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
std::string g_file;
engine::Scene* g_scene = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    char folder[] = "/tmp/vantoro-scene-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    g_file = std::string(folder) + "/fuzz.scene.json";
    g_scene = engine::SceneManager::CreateScene("Fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(g_file.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::vector<engine::SceneObject*> roots;
    std::vector<engine::LoadError> errors;
    const bool built = engine::SceneLoader::BuildScene(g_file, g_scene, roots, errors);
    // Either every object or none, and a failure always says why.
    if (built != errors.empty()) std::abort();
    if (!built && !roots.empty()) std::abort();
    for (engine::SceneObject* o : roots)
        engine::World::Get().RemoveNow(o);
    return 0;
}
