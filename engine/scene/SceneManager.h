#pragma once

#include "engine/core/ContextSlot.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// Progress of an asynchronous scene operation, polled frame by frame.
class AsyncOperation {
public:
    bool IsDone() const { return _done; }
    float progress() const { return _progress; }
    /// False when the operation failed (unknown scene, bad file); isDone is true then too.
    bool succeeded() const { return _ok; }
    const std::string& error() const { return _error; }
    Scene* scene() const { return _scene; }

private:
    friend class SceneManager;
    bool _done = false, _ok = true;
    float _progress = 0;
    std::string _error;
    Scene* _scene = nullptr;
};

/// Scenes by name and build index; single loads at the start of the next frame, additive loads and
/// unloads that complete over frames, merges, the active scene and the persistent scene.
class SceneManager {
public:
    /// Single load: at the start of the next frame, every scene but the persistent one unloads.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Additive);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    /// Moves every root of `source` into `destination`; `source` unloads.
    static void MergeScenes(Scene* source, Scene* destination);
    static bool SetActiveScene(Scene* scene);
    static Scene* GetActiveScene();
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetSceneByBuildIndex(int index);
    static Scene* GetSceneAt(int index);
    /// Loaded scenes (the persistent one not counted).
    static int sceneCount();
    static int sceneCountInBuildSettings();
    static int BuildIndexOf(const std::string& name);
    static std::string NameOfBuildIndex(int index);
    static const std::vector<std::string>& BuildScenes();
    /// Path of a scene file by name, empty when there is none.
    static std::string ScenePath(const std::string& name);
    static bool Exists(const std::string& name);

    /// Loads `name` now as the only scene (program start). False (errors logged) when it fails.
    static bool LoadFirstScene(const std::string& name);
    /// A scene with no file (tests, tools).
    static Scene* CreateScene(const std::string& name);
    static Scene* PersistentScene();

    // Frame loop.
    static void ProcessOperations();
    static void ProcessEndOfFrame();
    static void Reset();
    static void ReloadBuildIndex();
    /// A fresh scene manager for a new context.
    static ModuleState NewState();
};

} // namespace engine
