/*
 * Keeps the list of scenes and carries out loads and unloads at fixed points of the frame.
 * Requests are only queued; ProcessOperations performs the single load first and then the additive
 * ones, and ProcessEndOfFrame does the unloads. A load builds the file through SceneLoader and
 * then Activate lists the scene and brings its roots to life. Unloaded scenes stay allocated for a
 * while, so raw Scene pointers held elsewhere do not dangle at once.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/ContextSlot.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace engine {

namespace {

// `stage` 0 means nothing is built yet; 1 means `scene` and `roots` are built but not live, and
// wait for Activate. `op` is shared with whoever asked for the load.
struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    int stage = 0;
    Scene* scene = nullptr;
    std::vector<SceneObject*> roots;
};
struct PendingUnload {
    Scene* scene;
    std::shared_ptr<AsyncOperation> op;
};

} // namespace

// `all` owns the scenes; the other Scene pointers here refer into it and must be dropped before an
// entry is erased. A scene in `all` but not in `loaded` may be pending, failed, unloaded, merged
// away or the persistent one.
struct SceneManagerState {
    std::vector<std::unique_ptr<Scene>> all;
    std::vector<Scene*> loaded;
    Scene* active = nullptr;
    Scene* persistent = nullptr;
    std::string pendingSingle;
    bool hasPendingSingle = false;
    std::vector<PendingLoad> loads;
    std::vector<PendingUnload> unloads;
    std::vector<std::string> build;
    bool buildRead = false;
    uint64_t nextHandle = 1;
    std::vector<Scene*> retired; // unloaded at the last single load: freed at the next one
};

namespace {
SceneManagerState& S() {
    return ContextSlot<SceneManagerState>::Get();
}

void ReadBuild() {
    auto& s = S();
    if (s.buildRead) return;
    // Set before the read, so a missing index file gives an empty list and is not looked for again
    // until ReloadBuildIndex or Reset.
    s.buildRead = true;
    s.build.clear();
    std::string text;
    std::string path = Paths::Asset("scenes/index.json");
    if (!Paths::ReadFile(path, text)) return;
    auto j = TryParseJson(text);
    ENGINE_REQUIRE(!j.is_discarded() && j.contains("scenes") && j["scenes"].is_array(), Error,
                   "{}: expected {{\"scenes\": [names in build order]}}", path);
    // Entries that are not strings take up no index: ["A", 5, "B"] gives "B" index 1.
    for (auto& n : j["scenes"])
        if (n.is_string()) s.build.push_back(n.get<std::string>());
}

// The scene is owned by `all` and not yet loaded. Handles keep counting up, even across Reset, so
// an old one is not given out again.
Scene* NewScene(const std::string& name) {
    auto& s = S();
    auto sc = std::unique_ptr<Scene>(new Scene());
    sc->_name = name;
    sc->_handle = s.nextHandle++;
    sc->_buildIndex = SceneManager::BuildIndexOf(name);
    Scene* raw = sc.get();
    s.all.push_back(std::move(sc));
    return raw;
}

void TraceScene(const char* op, const std::string& name, const std::string* into = nullptr) {
    nlohmann::ordered_json f{{"op", op}, {"name", name}};
    if (into) f["into"] = *into;
    Trace::Emit("scene", f);
}

// Removes the objects and takes the scene off the list, but leaves the Scene itself to
// FreeRetiredScenes. If it was active, the first scene still loaded takes over.
void UnloadNow(Scene* sc) {
    auto& s = S();
    // A copy, as removing a root may change the scene's own list.
    auto roots = sc->rootObjects();
    for (SceneObject* o : roots)
        World::Get().RemoveNow(o);
    sc->_roots.clear();
    sc->_loaded = false;
    s.loaded.erase(std::remove(s.loaded.begin(), s.loaded.end(), sc), s.loaded.end());
    TraceScene("unload", sc->name());
    if (s.active == sc) {
        s.active = s.loaded.empty() ? nullptr : s.loaded.front();
        if (s.active) TraceScene("active", s.active->name());
    }
}

// Builds the file; the scene joins the loaded list only when this succeeds.
bool Build(Scene* sc, std::vector<SceneObject*>& roots) {
    std::string path = SceneManager::ScenePath(sc->name());
    ENGINE_REQUIRE_OR(!path.empty(), false, Error, "Scene \"{}\" does not exist", sc->name());
    sc->_path = path;
    auto built = SceneLoader::BuildScene(path, sc);
    if (!built) {
        for (const auto& e : built.GetError())
            Log::Error(e.ToString());
        Log::Errorf("Scene \"{}\" was not loaded: {} error(s)", sc->name(), built.GetError().size());
        return false;
    }
    roots = std::move(*built);
    return true;
}

// The scene is listed and marked loaded before its roots come to life, so code that runs then can
// already find it. It becomes active only if no scene is. A root may be removed by one started
// before it, hence the check in the loop.
void Activate(Scene* sc, const std::vector<SceneObject*>& roots) {
    auto& s = S();
    sc->_loaded = true;
    s.loaded.push_back(sc);
    TraceScene("load", sc->name());
    if (!s.active) {
        s.active = sc;
        TraceScene("active", sc->name());
    }
    for (SceneObject* o : roots)
        if (!o->IsRemoved()) World::Get().BringToLife(*o);
}

// Every level reloads the start scene and loads two more; the scenes left behind must not pile up
// over a long session. A scene unloaded at one single load (its objects went with it) is freed at
// the next, a whole level later, unless an operation still under way names it.
void FreeRetiredScenes(Scene* current) {
    auto& s = S();
    auto pending = [&s](const Scene* sc) {
        for (const auto& l : s.loads)
            if (l.scene == sc) return true;
        for (const auto& u : s.unloads)
            if (u.scene == sc) return true;
        return false;
    };
    auto freeable = [&](const Scene* sc) {
        return sc != current && !sc->_loaded && !sc->_persistent && sc != s.active && !pending(sc);
    };
    // Sorted out before the erase, because freeable() reads the scene; afterwards the old
    // `retired` list holds dangling pointers and is replaced.
    std::vector<Scene*> stillRetired;
    for (Scene* sc : s.retired)
        if (!freeable(sc)) stillRetired.push_back(sc);
    std::erase_if(s.all, [&](const std::unique_ptr<Scene>& sc) {
        return std::find(s.retired.begin(), s.retired.end(), sc.get()) != s.retired.end() &&
               freeable(sc.get());
    });
    s.retired = std::move(stillRetired);
    // Scenes newly out of use are noted after the erase, which gives them until the next single
    // load. This also picks up failed loads and merged sources.
    for (const auto& sc : s.all)
        if (freeable(sc.get()) && std::find(s.retired.begin(), s.retired.end(), sc.get()) == s.retired.end())
            s.retired.push_back(sc.get());
}

// Builds the new scene before unloading the old ones, so a file with errors leaves the current
// scenes running. The loaded list is copied because UnloadNow erases from it.
bool LoadSingleNow(const std::string& name) {
    auto& s = S();
    Scene* sc = NewScene(name);
    std::vector<SceneObject*> roots;
    if (!Build(sc, roots)) return false;
    auto old = s.loaded;
    for (Scene* o : old)
        UnloadNow(o);
    // The active scene can be the persistent one, which is not in the loaded list and so is not
    // unloaded above; without this, Activate would leave it active.
    s.active = nullptr;
    Activate(sc, roots);
    FreeRetiredScenes(sc);
    return true;
}

} // namespace

void SceneManager::ReloadBuildIndex() {
    S().buildRead = false;
}

const std::vector<std::string>& SceneManager::BuildScenes() {
    ReadBuild();
    return S().build;
}

int SceneManager::BuildIndexOf(const std::string& name) {
    const auto& b = BuildScenes();
    auto it = std::find(b.begin(), b.end(), name);
    return it == b.end() ? -1 : static_cast<int>(it - b.begin());
}

std::string SceneManager::NameOfBuildIndex(int index) {
    const auto& b = BuildScenes();
    if (index < 0 || index >= static_cast<int>(b.size())) return "";
    return b[static_cast<size_t>(index)];
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(BuildScenes().size());
}

std::string SceneManager::ScenePath(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
        return "";
    std::string p = Paths::Asset("scenes/" + name + ".scene.json");
    std::error_code ec; // a name too long for the file system is just a missing scene
    return std::filesystem::exists(p, ec) ? p : "";
}

bool SceneManager::Exists(const std::string& name) {
    return !ScenePath(name).empty();
}

// Records the request for ProcessOperations. There is one slot, so a second call before then
// replaces the first.
void SceneManager::LoadScene(const std::string& name) {
    S().pendingSingle = name;
    S().hasPendingSingle = true;
}

void SceneManager::LoadScene(int buildIndex) {
    std::string n = NameOfBuildIndex(buildIndex);
    ENGINE_REQUIRE(!n.empty(), Error, "No scene with build index {}", buildIndex);
    LoadScene(n);
}

// A single load is queued twice: as the pending name and as an entry whose operation
// ProcessOperations completes when the names match. A later LoadScene with another name cancels
// it.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (mode == LoadSceneMode::Single) {
        // Completes with the single load at the start of the next frame.
        LoadScene(name);
    }
    S().loads.push_back({name, mode, op, 0, nullptr, {}});
    return op;
}

// A refused request still returns an operation, already done and marked as failed, so the caller
// gets no null.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene || !scene->IsLoaded() || scene == S().persistent) {
        op->_done = true;
        op->_ok = false;
        op->_error = "the scene is not loaded";
        Log::Error("UnloadSceneAsync: the scene is not loaded");
        return op;
    }
    op->_scene = scene;
    S().unloads.push_back({scene, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

// Objects are moved, not removed, so they stay as they are. The emptied source counts as unloaded
// and is freed by later single loads.
void SceneManager::MergeScenes(Scene* source, Scene* destination) {
    ENGINE_REQUIRE(source && destination && source != destination && source->IsLoaded() &&
                       destination->IsLoaded(),
                   Error, "MergeScenes: both scenes must be loaded and different");
    auto roots = source->rootObjects();
    for (SceneObject* o : roots)
        World::Get().MoveToScene(*o, destination);
    TraceScene("merge", source->name(), &destination->_name);
    source->_loaded = false;
    auto& s = S();
    s.loaded.erase(std::remove(s.loaded.begin(), s.loaded.end(), source), s.loaded.end());
    if (s.active == source) {
        s.active = destination;
        TraceScene("active", destination->name());
    }
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->IsLoaded()) return false;
    if (S().active != scene) {
        S().active = scene;
        TraceScene("active", scene->name());
    }
    return true;
}

Scene* SceneManager::GetActiveScene() {
    auto& s = S();
    if (!s.active) {
        // Code that creates objects before any scene exists gets an empty one.
        Scene* sc = NewScene("Untitled");
        sc->_loaded = true;
        s.loaded.push_back(sc);
        s.active = sc;
    }
    return s.active;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (Scene* sc : S().loaded)
        if (sc->name() == name) return sc;
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int index) {
    for (Scene* sc : S().loaded)
        if (sc->buildIndex() == index) return sc;
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& l = S().loaded;
    if (index < 0 || index >= static_cast<int>(l.size())) return nullptr;
    return l[static_cast<size_t>(index)];
}

int SceneManager::sceneCount() {
    return static_cast<int>(S().loaded.size());
}

// Kept out of `loaded`, so a single load does not unload it, and lookups by name or index and
// sceneCount pass it by.
Scene* SceneManager::PersistentScene() {
    auto& s = S();
    if (!s.persistent) {
        s.persistent = NewScene("DontDestroyOnLoad");
        s.persistent->_loaded = true;
        s.persistent->_persistent = true;
    }
    return s.persistent;
}

Scene* SceneManager::CreateScene(const std::string& name) {
    Scene* sc = NewScene(name);
    Activate(sc, {});
    return sc;
}

bool SceneManager::LoadFirstScene(const std::string& name) {
    return LoadSingleNow(name);
}

void SceneManager::ProcessOperations() {
    auto& s = S();
    if (s.hasPendingSingle) {
        // Cleared, and the name copied, before loading: objects coming to life may call LoadScene
        // again, and that request must survive for the next call.
        s.hasPendingSingle = false;
        std::string name = s.pendingSingle;
        // Additive loads still under way belong to the scenes that go now.
        std::vector<PendingLoad> keep;
        for (auto& l : s.loads) {
            if (l.mode == LoadSceneMode::Single && l.name == name)
                keep.push_back(l);
            else {
                if (l.scene)
                    for (SceneObject* o : l.roots)
                        World::Get().RemoveNow(o);
                l.op->_done = true;
                l.op->_ok = false;
                l.op->_error = "cancelled by a single scene load";
            }
        }
        s.loads.clear();
        bool ok = LoadSingleNow(name);
        for (auto& l : keep) {
            l.op->_done = true;
            l.op->_ok = ok;
            l.op->_progress = 1;
            l.op->_scene = ok ? s.active : nullptr;
        }
    }
    // Additive loads: read and build in one frame, come to life in the next.
    auto loads = std::move(s.loads);
    s.loads.clear();
    for (auto& l : loads) {
        if (l.stage == 0) {
            l.scene = NewScene(l.name);
            if (!Build(l.scene, l.roots)) {
                l.op->_done = true;
                l.op->_ok = false;
                l.op->_error = "scene \"" + l.name + "\" could not be loaded";
                continue;
            }
            l.stage = 1;
            l.op->_progress = 0.9f;
            s.loads.push_back(l);
        } else {
            Activate(l.scene, l.roots);
            l.op->_scene = l.scene;
            l.op->_progress = 1;
            l.op->_done = true;
        }
    }
}

void SceneManager::ProcessEndOfFrame() {
    auto& s = S();
    auto unloads = std::move(s.unloads);
    s.unloads.clear();
    for (auto& u : unloads) {
        // A single load or a merge may have unloaded the scene since the request. The pointer is
        // still good, as FreeRetiredScenes keeps scenes named in `unloads`.
        if (u.scene->IsLoaded()) UnloadNow(u.scene);
        u.op->_progress = 1;
        u.op->_done = true;
    }
}

ModuleState SceneManager::NewState() {
    return MakeModuleState<SceneManagerState>();
}

// The world is reset first, while the scenes its objects belong to still exist; the lists of raw
// pointers are emptied along with `all`.
void SceneManager::Reset() {
    auto& s = S();
    World::Get().Reset();
    for (auto& sc : s.all) {
        sc->_roots.clear();
        sc->_loaded = false;
    }
    s.all.clear();
    s.loaded.clear();
    s.active = nullptr;
    s.persistent = nullptr;
    s.hasPendingSingle = false;
    s.loads.clear();
    s.unloads.clear();
    s.retired.clear();
    s.buildRead = false;
}

} // namespace engine
