#pragma once

#include "engine/core/Result.h"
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
    /// Reads the file at `absolutePath` into an asset of the loader's type, or says why it cannot.
    using RawLoader = std::function<Result<std::shared_ptr<void>>(const std::string& absolutePath)>;
    /// The older shape of a loader: null with `error` set. Kept for the loaders not yet moved over.
    using RawLoaderWithError =
        std::function<std::shared_ptr<void>(const std::string& absolutePath, std::string& error)>;

    /// The asset at `path` (relative to the assets folder), loaded once, or why it cannot be.
    template <class T> static Result<std::shared_ptr<T>> TryLoad(const std::string& path) {
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            if (!HasLoader(typeid(T))) {
                auto a = LoadDataAsset(path);
                if (!a) return a.GetError();
                auto out = std::dynamic_pointer_cast<T>(*a);
                if (!out) return Error{path + ": the asset is not a " + std::string(typeid(T).name())};
                return out;
            }
        }
        auto raw = LoadRaw(typeid(T), path);
        if (!raw) return raw.GetError();
        return std::static_pointer_cast<T>(*raw);
    }
    /// The asset named `name` in the resources folder (assets/resources/<name>.<ext>).
    template <class T> static Result<std::shared_ptr<T>> TryLoadResource(const std::string& name) {
        std::string path = ResourcePath(typeid(T), name);
        if (path.empty()) return Error{"no resource named \"" + name + "\""};
        return TryLoad<T>(path);
    }
    /// TryLoad for callers that only want the asset: null on failure, with the reason in `error`
    /// when given (emptied on success).
    template <class T> static std::shared_ptr<T> Load(const std::string& path, std::string* error = nullptr) {
        return ValueOrNull(TryLoad<T>(path), error);
    }
    template <class T>
    static std::shared_ptr<T> LoadResource(const std::string& name, std::string* error = nullptr) {
        return ValueOrNull(TryLoadResource<T>(name), error);
    }
    template <class T> static void RegisterLoader(std::vector<std::string> extensions, RawLoader loader) {
        RegisterRaw(typeid(T), std::move(extensions), std::move(loader));
    }
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, RawLoaderWithError loader) {
        RegisterRaw(typeid(T), std::move(extensions), FromLoaderWithError(std::move(loader)));
    }

    static Result<std::shared_ptr<DataAsset>> LoadDataAsset(const std::string& path);
    static Result<std::shared_ptr<void>> LoadRaw(std::type_index type, const std::string& path);
    static void RegisterRaw(std::type_index type, std::vector<std::string> extensions, RawLoader loader);
    static bool HasLoader(std::type_index type);
    /// Relative path of resource `name` for assets of `type`, empty when there is no such file.
    static std::string ResourcePath(std::type_index type, const std::string& name);
    static void ClearCache();

private:
    template <class T>
    static std::shared_ptr<T> ValueOrNull(Result<std::shared_ptr<T>> r, std::string* error) {
        if (error) *error = r ? std::string() : r.GetError().message;
        return r ? std::move(*r) : nullptr;
    }
    static RawLoader FromLoaderWithError(RawLoaderWithError loader);
};

} // namespace engine
