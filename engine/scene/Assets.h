#pragma once

#include "engine/scene/DataAsset.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

/// Loads and caches assets by path under the assets folder. Data assets load through reflection;
/// other kinds (templates, clips, controllers) register a loader for their type.
class Assets {
public:
    using RawLoader =
        std::function<std::shared_ptr<void>(const std::string& absolutePath, std::string& error)>;

    /// The asset at `path` (relative to the assets folder), loaded once; null with `error` set on failure.
    template <class T> static std::shared_ptr<T> Load(const std::string& path, std::string* error = nullptr) {
        std::string err;
        std::shared_ptr<T> out;
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            if (!HasLoader(typeid(T))) {
                auto a = LoadDataAsset(path, err);
                out = std::dynamic_pointer_cast<T>(a);
                if (a && !out) err = path + ": the asset is not a " + std::string(typeid(T).name());
                if (error) *error = err;
                return out;
            }
        }
        out = std::static_pointer_cast<T>(LoadRaw(typeid(T), path, err));
        if (error) *error = err;
        return out;
    }
    /// The asset named `name` in the resources folder (assets/resources/<name>.<ext>).
    template <class T>
    static std::shared_ptr<T> LoadResource(const std::string& name, std::string* error = nullptr) {
        std::string path = ResourcePath(typeid(T), name);
        if (path.empty()) {
            if (error) *error = "no resource named \"" + name + "\"";
            return nullptr;
        }
        return Load<T>(path, error);
    }
    template <class T> static void RegisterLoader(std::vector<std::string> extensions, RawLoader loader) {
        RegisterRaw(typeid(T), std::move(extensions), std::move(loader));
    }

    static std::shared_ptr<DataAsset> LoadDataAsset(const std::string& path, std::string& error);
    static std::shared_ptr<void> LoadRaw(std::type_index type, const std::string& path, std::string& error);
    static void RegisterRaw(std::type_index type, std::vector<std::string> extensions, RawLoader loader);
    static bool HasLoader(std::type_index type);
    /// Relative path of resource `name` for assets of `type`, empty when there is no such file.
    static std::string ResourcePath(std::type_index type, const std::string& name);
    static void ClearCache();
};

} // namespace engine
