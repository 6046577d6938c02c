/*
 * Turns asset paths into shared objects and caches them, so a repeated request gets the same
 * instance. Types with a registered loader go through LoadRaw, while data assets are built by
 * reflection in LoadDataAsset. Both draw on one process-wide store that holds the loaders, the two
 * caches and the data assets now being read. Only successful loads are cached, so a failed path is
 * tried afresh on the next request. Templates are checked when loaded but parsed on the first call
 * to root().
 */
#include "engine/scene/Assets.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

namespace engine {

Template::Template() : _root(std::make_unique<nlohmann::json>()) {}
Template::~Template() = default;

nlohmann::json& Template::root() {
    ParsePending();
    _memo.Clear(); // the tree may change through this
    return *_root;
}

const nlohmann::json& Template::root() const {
    ParsePending();
    // Apart from the deferred parse this overload cannot change the tree, so the memo is kept.
    return *_root;
}

void Template::SetPendingText(std::string text) {
    _pending = std::move(text);
    _hasPending = true;
}

// Const so that both root() overloads can trigger it; the flag makes every call after the first
// return at once until new text is set.
void Template::ParsePending() const {
    if (!_hasPending) return;
    _hasPending = false;
    *_root = TryParseJson(_pending); // checked when it was read: cannot fail
    // Swapping with a temporary releases the buffer, where clear() would usually keep its capacity
    // for as long as the template lives.
    std::string().swap(_pending);
}

namespace {
struct LoaderEntry {
    std::vector<std::string> extensions;
    Assets::RawLoader load;
};
struct AssetStore {
    std::map<std::type_index, LoaderEntry> loaders;
    // The pointers are untyped, so the type in the key is what makes the static cast in TryLoad
    // valid; the same path may be cached once per type.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> raw;
    std::map<std::string, std::shared_ptr<DataAsset>> data;
    std::vector<std::string> loading; // cycle guard
};
// Kept to the end of the process: freeing every cached asset at exit costs more than the start-up's
// whole scene build, and the system takes the memory back at once.
AssetStore& Store() {
    // Built on first call, so loaders can register during static initialisation whatever order the
    // source files are initialised in.
    static AssetStore* s = new AssetStore;
    return *s;
}

// Gives spellings of one path a single cache key: "./a.json" and "x/../a.json" both become
// "a.json". It works on the text alone, so symbolic links are not followed.
std::string Normalise(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().generic_string();
}

// Templates are parsed once, when first built, and built from their JSON each time they are instantiated.
const bool g_templateLoader = [] {
    // The constant exists only so that its initialiser runs and registers the loader without
    // anyone calling it.
    Assets::RegisterLoader<Template>({".template.json"},
                                     [](const std::string& abs) -> Result<std::shared_ptr<void>> {
                                         std::string text;
                                         if (!Paths::ReadFile(abs, text))
                                             return Error{abs + ": cannot read the file"};
                                         // Checked now, so a damaged file is reported where it is referred
                                         // to; parsed when built.
                                         const JsonCheck check = CheckJson(text, "object");
                                         if (!check.valid) return Error{abs + ": not valid JSON"};
                                         if (!check.isObject || check.memberType != json::value_t::object)
                                             return Error{abs + ": a template holds one \"object\""};
                                         auto t = std::make_shared<Template>();
                                         t->path = abs;
                                         t->SetPendingText(std::move(text));
                                         return std::shared_ptr<void>(std::move(t));
                                     });
    return true;
}();
} // namespace

// Registering a type again replaces its loader, but assets already cached from the earlier one
// stay.
void Assets::RegisterRaw(std::type_index type, std::vector<std::string> extensions, RawLoader loader) {
    Store().loaders[type] = {std::move(extensions), std::move(loader)};
}

// Failure is judged by the null pointer alone: text left in error beside a valid asset is dropped.
Assets::RawLoader Assets::FromLoaderWithError(RawLoaderWithError loader) {
    return [loader = std::move(loader)](const std::string& abs) -> Result<std::shared_ptr<void>> {
        std::string error;
        std::shared_ptr<void> out = loader(abs, error);
        if (!out) return Error{error};
        return out;
    };
}

bool Assets::HasLoader(std::type_index type) {
    return Store().loaders.count(type) > 0;
}

Result<std::shared_ptr<void>> Assets::LoadRaw(std::type_index type, const std::string& path) {
    auto& s = Store();
    std::string key = Normalise(path);
    auto it = s.raw.find({type, key});
    // A hit skips the disk entirely, so a changed file is not seen until ClearCache.
    if (it != s.raw.end()) return it->second;
    auto l = s.loaders.find(type);
    if (l == s.loaders.end()) return Error{path + ": no loader for this kind of asset"};
    std::string abs = std::filesystem::path(key).is_absolute() ? key : Paths::Asset(key);
    // The error_code overload keeps exists() from throwing. A file that is merely absent leaves ec
    // clear; a failed query adds its reason to the message.
    std::error_code ec;
    if (!std::filesystem::exists(abs, ec))
        return Error{path + ": no such asset" + (ec ? " (" + ec.message() + ")" : std::string())};
    try {
        auto out = l->second.load(abs);
        // A loader's own error passes through unchanged, while a successful result holding null
        // becomes an error here, so null is never cached.
        if (!out) return out;
        if (!*out) return Error{path + ": cannot be read"};
        s.raw[{type, key}] = *out;
        return out;
    } catch (const std::exception& e) {
        // A loader that lets something through still gives a load error, not a crash.
        return Error{path + ": cannot be read (" + e.what() + ")"};
    }
}

Result<std::shared_ptr<DataAsset>> Assets::LoadDataAsset(const std::string& path) {
    auto& s = Store();
    std::string key = Normalise(path);
    if (auto it = s.data.find(key); it != s.data.end()) return it->second;
    // An asset enters the cache only once complete, so the cache cannot catch a cycle. If reading
    // a loads b and b asks for a again, the list holds a and b, and the second request for a stops
    // here.
    for (const auto& l : s.loading)
        if (l == key) return Error{path + ": the asset refers to itself"};
    std::string abs = std::filesystem::path(key).is_absolute() ? key : Paths::Asset(key);
    std::string text;
    if (!Paths::ReadFile(abs, text)) return Error{path + ": no such asset"};
    json j = TryParseJson(text);
    if (j.is_discarded() || !j.is_object()) return Error{path + ": not a JSON object"};
    if (!j.contains("type") || !j["type"].is_string()) return Error{path + ": an asset needs a \"type\""};
    const TypeInfo* t = TypeRegistry::Find(j["type"].get<std::string>());
    if (!t || t->kind != TypeKind::DataAsset || !t->createObject)
        return Error{path + ": field 'type': unknown data asset type \"" + j["type"].get<std::string>() +
                     "\""};
    std::shared_ptr<DataAsset> asset(dynamic_cast<DataAsset*>(t->createObject()));
    if (!asset) return Error{path + ": not a data asset"};
    asset->_path = key;
    // The name keeps its extensions: "data/red.asset.json" gives "red.asset.json".
    asset->SetName(std::filesystem::path(key).filename().string());
    std::vector<LoadError> errors;
    LoadContext ctx;
    ctx.file = path;
    ctx.errors = &errors;
    // A data asset belongs to no scene, so AddRef must report an object reference as an error
    // instead of queuing it.
    ctx.allowObjectRefs = false;
    s.loading.push_back(key);
    try {
        ReadFields(*t, t->selfFromObject(asset.get()), j, ctx, {"type"});
    } catch (const std::exception& e) {
        // Catching here lets the pop below run; a key left in the list would make later loads of
        // it look like a cycle. The context's field still tells how far reading got.
        errors.push_back({path, "", ctx.field, std::string("cannot be read (") + e.what() + ")"});
    }
    s.loading.pop_back();
    if (!errors.empty()) {
        // The caller gets one error and the rest go to the log: of three, the second and third are
        // logged and the first is returned.
        for (size_t i = 1; i < errors.size(); ++i)
            Log::Error(errors[i].ToString());
        return Error{errors.front().ToString()};
    }
    // Runs before caching, so later requests find the asset with its derived values in place.
    asset->OnLoaded();
    s.data[key] = asset;
    return asset;
}

// Extensions are tried in registered order and the first existing file wins. A type with no loader
// is taken as a data asset; for a Template, "tree" gives "resources/tree.template.json".
std::string Assets::ResourcePath(std::type_index type, const std::string& name) {
    std::vector<std::string> exts{".asset.json"};
    if (auto it = Store().loaders.find(type); it != Store().loaders.end()) exts = it->second.extensions;
    for (const auto& e : exts) {
        std::string rel = "resources/" + name + e;
        std::error_code ec;
        if (std::filesystem::exists(Paths::Asset(rel), ec)) return rel;
    }
    return "";
}

// Loaders stay registered, and assets still held elsewhere live on; the next load of such a path
// makes a second, separate instance.
void Assets::ClearCache() {
    Store().raw.clear();
    Store().data.clear();
}

} // namespace engine
