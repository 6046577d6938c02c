#pragma once

// What the fuzz targets that read a scene-like file share: a scratch file each input is written
// to, a scene to build into, and the rule that a build gives its objects or its reasons.
#include "engine/core/Log.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace file_fuzz {

struct Target {
    std::string file;
    engine::Scene* scene = nullptr;
};

inline Target& Current() {
    static Target target;
    return target;
}

/// Makes a scratch folder for `kind` and the scene; `fileName` ends as its loader expects.
inline void Init(const std::string& kind, const std::string& fileName) {
    engine::Log::SetEcho(false);
    std::string folder = "/tmp/vantoro-" + kind + "-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    Current().file = folder + "/" + fileName;
    Current().scene = engine::SceneManager::CreateScene("Fuzz");
}

/// Puts the input in the scratch file; returns its path.
inline const std::string& WriteInput(const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(Current().file.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return Current().file;
}

/// A failure always says why, and a success has its objects; they go again.
inline void
CheckBuilt(const engine::Result<std::vector<engine::SceneObject*>, engine::SceneLoader::Errors>& built) {
    if (!built) {
        if (built.GetError().empty()) std::abort();
        return;
    }
    for (engine::SceneObject* o : *built)
        engine::World::Get().RemoveNow(o);
}
inline void CheckBuilt(const engine::Result<engine::SceneObject*, engine::SceneLoader::Errors>& built) {
    if (!built) {
        if (built.GetError().empty()) std::abort();
        return;
    }
    if (!*built) std::abort();
    engine::World::Get().RemoveNow(*built);
}

} // namespace file_fuzz
