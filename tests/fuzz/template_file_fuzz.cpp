// Arbitrary bytes as a template file: the template loader and the builder give an object or load
// errors, never a crash.
#include "engine/core/Log.h"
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
    char folder[] = "/tmp/vantoro-template-fuzz-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    g_file = std::string(folder) + "/fuzz.template.json";
    g_scene = engine::SceneManager::CreateScene("Fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(g_file.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    // The same path each time: the cache must not answer with the previous input.
    engine::Assets::ClearCache();
    std::string error;
    auto t = engine::Assets::Load<engine::Template>(g_file, &error);
    if (!t) {
        if (error.empty()) std::abort(); // a refusal says why
        return 0;
    }
    std::vector<engine::LoadError> errors;
    engine::SceneObject* o = engine::SceneLoader::BuildTemplate(*t, g_scene, errors);
    if ((o == nullptr) == errors.empty()) std::abort();
    if (o) engine::World::Get().RemoveNow(o);
    return 0;
}
