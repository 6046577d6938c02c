/*
 * Turns scene and template JSON into object trees, and makes live copies of templates and existing
 * objects. BuildEntry creates an object and recurses into its template and children, while a
 * shared Build gathers errors, id scopes, references and roots. Finish resolves the references
 * once the tree is complete, so an object may refer to one built later. Instances and copies end
 * in Place, which brings them to life; the roots from BuildScene are left to its caller for that.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/core/JsonText.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// Counts templates inside templates, not children: BuildChildren passes the depth on unchanged and
// the template branch of BuildEntry adds 1. Entries at depth 0 to 15 may expand a template; at 16
// it is an error, which stops endless recursion.
constexpr int MaxTemplateDepth = 16;

// State shared by one build. `errors` refers to the caller's list. Scopes sit behind unique_ptr
// because outer levels hold raw pointers to theirs while nested templates push more and the vector
// reallocates.
struct Build {
    Scene* scene;
    std::vector<LoadError>& errors;
    std::vector<LoadContext::PendingRef> pending;
    std::vector<std::unique_ptr<LoadContext::Scope>> scopes;
    std::vector<SceneObject*> created; // roots built so far, for clean-up on failure
};

LoadContext MakeCtx(Build& b, const std::string& file, FieldMemo* memo, LoadContext::Scope* scope,
                    const std::string& objectPath, int depth) {
    LoadContext ctx;
    ctx.file = file;
    ctx.memo = memo;
    ctx.errors = &b.errors;
    ctx.pending = &b.pending;
    ctx.scope = scope;
    ctx.objectPath = objectPath;
    ctx.templateDepth = depth;
    return ctx;
}

// An absent key leaves that part of the transform as it is, so an override can move an object
// without restating its rotation. Keys that start with '$' are passed over.
void ReadTransform(Transform& t, const json& j, LoadContext& ctx) {
    ctx.field = "transform";
    if (!j.is_object()) return ctx.Error("expected an object with position, rotation, scale");
    for (auto& [k, v] : j.items()) {
        ctx.field = "transform." + k;
        float f[3];
        if (k == "position") {
            if (ReadFloats(v, f, 3, ctx)) t.SetLocalPosition({f[0], f[1], f[2]});
        } else if (k == "rotation") {
            if (ReadFloats(v, f, 3, ctx)) t.SetLocalRotation(Quaternion::Euler(f[0], f[1], f[2]));
        } else if (k == "scale") {
            if (ReadFloats(v, f, 3, ctx)) t.SetLocalScale({f[0], f[1], f[2]});
        } else if (k[0] != '$') {
            ctx.Error("unknown transform key (position, rotation, scale)");
        }
    }
    ctx.field.clear();
}

// Takes a number from 0 to 31 or a known layer name. 32 fails the range test and is no string, so
// it is reported and the object keeps its layer.
void ReadLayer(SceneObject& o, const json& v, LoadContext& ctx) {
    ctx.field = "layer";
    int64_t layer = -1;
    if (v.is_number_integer() && JsonToInteger(v, 0, 31, layer))
        o.SetLayer(static_cast<int>(layer));
    else if (v.is_string() && Layers::NameToLayer(v.get<std::string>()) >= 0)
        o.SetLayer(Layers::NameToLayer(v.get<std::string>()));
    else
        ctx.Error(fmt::format("{} is not a layer", v.dump()));
    ctx.field.clear();
}

// A scene builds thousands of these: each key is looked up once, and the field's path is made
// without a formatter.
void ReadComponent(SceneObject& o, const json& c, LoadContext& ctx, size_t index) {
    ctx.field = "components[";
    ctx.field += std::to_string(index);
    ctx.field += ']';
    const auto type = c.is_object() ? c.find("type") : c.end();
    if (type == c.end() || !type->is_string()) return ctx.Error("a component needs a \"type\"");
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeInfo* t = TypeRegistry::Find(typeName);
    if (!t || t->kind != TypeKind::Component)
        return ctx.Error(fmt::format("unknown component type \"{}\"", typeName));
    // The component stays on the object even if a field turns out wrong; the recorded error makes
    // the build remove the root it belongs to.
    Component* comp = o.AddComponent(*t);
    if (!comp) return ctx.Error(fmt::format("{} cannot be created", typeName));

    if (const auto enabled = c.find("enabled"); enabled != c.end()) {
        if (!enabled->is_boolean())
            ctx.Error("\"enabled\" must be true or false");
        else
            comp->SetEnabled(enabled->get<bool>());
    }
    ctx.field = typeName;
    ReadFields(*t, t->selfFromObject(comp), c, ctx, {"type", "enabled", "id"});
    ctx.field.clear();
}

// Changes one object of an entry that is already built. `path` leads from the entry's root to a
// child; empty or absent, it means the root. Object keys are applied before component fields.
void ApplyOverride(SceneObject& root, const json& ov, LoadContext& ctx, size_t index) {
    ctx.field = fmt::format("overrides[{}]", index);
    if (!ov.is_object()) return ctx.Error("an override is an object {\"path\", \"component\", fields...}");
    SceneObject* target = &root;
    if (ov.contains("path")) {
        if (!ov["path"].is_string()) return ctx.Error("\"path\" must be a string");
        std::string p = ov["path"].get<std::string>();
        if (!p.empty()) {
            Transform* t = root.transform().Find(p);
            if (!t) return ctx.Error(fmt::format("the template has no child \"{}\"", p));
            target = &t->sceneObject();
        }
    }
    // Changed after the early returns above and restored at the end, because the caller reuses
    // this context for the next override.
    std::string saved = ctx.objectPath;
    if (target != &root) ctx.objectPath += "/" + ov["path"].get<std::string>();
    // A known key with the wrong kind of value falls to the last branch: "active" set to 1 is
    // reported as an unknown key.
    for (auto& [k, v] : ov.items()) {
        if (k == "path" || k == "component" || k == "fields" || k[0] == '$') continue;
        if (k == "name" && v.is_string())
            target->SetName(v.get<std::string>());
        else if (k == "tag" && v.is_string())
            target->SetTag(v.get<std::string>());
        else if (k == "active" && v.is_boolean())
            target->SetActive(v.get<bool>());
        else if (k == "layer")
            ReadLayer(*target, v, ctx);
        else if (k == "transform")
            ReadTransform(target->transform(), v, ctx);
        else
            ctx.Error(fmt::format("unknown override key \"{}\"", k));
    }
    if (ov.contains("component")) {
        if (!ov["component"].is_string()) {
            ctx.Error("\"component\" must be a type name");
        } else {
            std::string tn = ov["component"].get<std::string>();
            Component* c = target->GetComponent(tn);
            const TypeInfo* t = TypeRegistry::Find(tn);
            if (!c || !t) {
                ctx.Error(fmt::format("no component {} to override", tn));
            } else if (ov.contains("fields")) {
                if (!ov["fields"].is_object())
                    ctx.Error("\"fields\" must be an object");
                else {
                    if (ov["fields"].contains("enabled") && ov["fields"]["enabled"].is_boolean())
                        c->SetEnabled(ov["fields"]["enabled"].get<bool>());
                    ctx.field = tn;
                    ReadFields(*t, t->selfFromObject(c), ov["fields"], ctx, {"enabled"});
                }
            }
        }
    }
    ctx.objectPath = saved;
    ctx.field.clear();
}

SceneObject* BuildEntry(Build& b, const json& e, Transform* parent, LoadContext::Scope* scope,
                        const std::string& file, FieldMemo* memo, const std::string& parentPath, int depth);

// Children share the scope of the entry that lists them, so ids must be unique across the file and
// not just per parent. A failed child does not stop its siblings.
void BuildChildren(Build& b, SceneObject& o, const json& children, LoadContext& ctx,
                   LoadContext::Scope* scope, const std::string& file, FieldMemo* memo,
                   const std::string& path, int depth) {
    ctx.field = "children";
    if (!children.is_array()) return ctx.Error("expected a list of objects");
    for (const auto& child : children)
        BuildEntry(b, child, &o.transform(), scope, file, memo, path, depth);
}

// Returns the entry's object, or null with an error recorded. Null comes back before this entry
// has an object, so nothing needs removing then. Later problems are recorded while building goes
// on, so one load can report several.
SceneObject* BuildEntry(Build& b, const json& e, Transform* parent, LoadContext::Scope* scope,
                        const std::string& file, FieldMemo* memo, const std::string& parentPath, int depth) {
    const auto none = e.end();
    const auto nameAt = e.is_object() ? e.find("name") : none;
    const bool named = nameAt != none && nameAt->is_string();
    std::string name = named ? nameAt->get<std::string>() : "Object";
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    LoadContext ctx = MakeCtx(b, file, memo, scope, path, depth);
    if (!e.is_object()) {
        ctx.Error("an object entry must be a JSON object");
        return nullptr;
    }
    SceneObject* o = nullptr;
    if (const auto templateAt = e.find("template"); templateAt != none) {
        ctx.field = "template";
        if (!templateAt->is_string()) {
            ctx.Error("\"template\" must be a path");
            return nullptr;
        }
        if (depth >= MaxTemplateDepth) {
            ctx.Error("templates nest too deeply (a template that contains itself?)");
            return nullptr;
        }
        std::string err;
        auto t = Assets::Load<Template>(templateAt->get_ref<const std::string&>(), &err);
        if (!t) {
            ctx.Error(err);
            return nullptr;
        }
        // A template gets its own id scope: id 1 inside it does not clash with id 1 in the scene,
        // nor with a second instance of the template.
        b.scopes.push_back(std::make_unique<LoadContext::Scope>());
        LoadContext::Scope* inner = b.scopes.back().get();
        // Builds the template's root as an ordinary entry, which attaches itself to `parent` in
        // the branch below. The rest of this function then applies the outer entry's keys on top.
        o = BuildEntry(b, std::as_const(*t).root()["object"], parent, inner, t->path, &t->memo(), parentPath,
                       depth + 1);
        if (!o) return nullptr;
        if (named) o->SetName(name);
        path = parentPath.empty() ? o->name() : parentPath + "/" + o->name();
        ctx.objectPath = path;
    } else {
        o = World::Get().CreateObject(name, b.scene, false);
        if (parent) o->transform().SetParent(parent, false);
    }
    // The depth test keeps a template's root from being listed twice: the inner call runs at depth
    // 1 and skips this, then the outer call at depth 0 adds the object once.
    if (!parent && depth == 0) b.created.push_back(o);
    // Runs after a template is expanded, so values given here replace the template's. `id` goes
    // into the scope of the file holding this entry, where a template instance is known by its
    // root.
    for (auto& [k, v] : e.items()) {
        ctx.field = k;
        if (k == "id") {
            int64_t id = 0;
            if (!v.is_number_integer() ||
                !JsonToInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), id))
                ctx.Error("\"id\" must be an integer");
            else if (scope->ids.count(static_cast<int>(id)))
                ctx.Error(fmt::format("id {} is used twice", id));
            else
                scope->ids[static_cast<int>(id)] = o;
        } else if (k == "name" || k == "template" || k == "components" || k == "children" ||
                   k == "overrides" || k[0] == '$') {
        } else if (k == "tag") {
            if (!v.is_string())
                ctx.Error("\"tag\" must be a string");
            else
                o->SetTag(v.get<std::string>());
        } else if (k == "layer") {
            ReadLayer(*o, v, ctx);
        } else if (k == "active") {
            if (!v.is_boolean())
                ctx.Error("\"active\" must be true or false");
            else
                o->SetActive(v.get<bool>());
        } else if (k == "transform") {
            ReadTransform(o->transform(), v, ctx);
        } else {
            ctx.Error(fmt::format("unknown object key \"{}\"", k));
        }
    }
    ctx.field.clear();
    // Components and children are added to what a template already brought. Overrides come last,
    // so that they can reach the children added here as well.
    if (const auto components = e.find("components"); components != none) {
        if (!components->is_array())
            ctx.Error("\"components\" must be a list");
        else
            for (size_t i = 0; i < components->size(); ++i)
                ReadComponent(*o, (*components)[i], ctx, i);
    }
    if (const auto children = e.find("children"); children != none)
        BuildChildren(b, *o, *children, ctx, scope, file, memo, path, depth);
    if (const auto overrides = e.find("overrides"); overrides != none) {
        if (!overrides->is_array())
            ctx.Error("\"overrides\" must be a list");
        else
            for (size_t i = 0; i < overrides->size(); ++i)
                ApplyOverride(*o, (*overrides)[i], ctx, i);
    }
    return o;
}

// Needs the whole tree built, since references may point anywhere in it. On failure it removes the
// roots and clears `created`, so the clean-up loop in the caller finds nothing to remove a second
// time.
bool Finish(Build& b) {
    LoadContext::ResolveAll(b.pending, b.errors);
    if (!b.errors.empty()) {
        for (SceneObject* o : b.created)
            World::Get().RemoveNow(o);
        b.created.clear();
        return false;
    }
    return true;
}

} // namespace

namespace {
// Scene files are parsed once per process: the start scene loads again for every level, retry and
// revive. A file that changed on disk since (another size or time) is read again.
struct ParsedScene {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    std::shared_ptr<const json> document;
    std::shared_ptr<FieldMemo> memo; // lists read from the document, dropped with it
};

// Kept to the end of the process, as the asset cache is: nothing to gain from freeing it at exit.
std::map<std::string, ParsedScene>& ParsedScenes() {
    static auto* scenes = new std::map<std::string, ParsedScene>;
    return *scenes;
}

// The returned copy shares the document and memo, keeping both alive even if the cache entry is
// replaced. A null `document` means failure; failures are not cached, so the next load tries
// again.
ParsedScene ReadScene(const std::string& path, std::vector<LoadError>& errors) {
    std::error_code ec;
    // Taken before the text is read: if the file is written in between, the stored values are the
    // older ones and the next load sees the difference.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    const std::filesystem::file_time_type time =
        ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
    auto& cache = ParsedScenes();
    if (const auto it = cache.find(path);
        !ec && it != cache.end() && it->second.size == size && it->second.time == time)
        return it->second;
    std::string text;
    if (!Paths::ReadFile(path, text)) {
        errors.push_back({path, "", "", "cannot read the scene file"});
        return {};
    }
    json j;
    try {
        j = ParseJson(text);
    } catch (const json::exception& e) {
        // Parse errors, and numbers too large for a double ("1e999"), which the parser reports apart.
        errors.push_back({path, "", "", fmt::format("not valid JSON ({})", e.what())});
        return {};
    }
    ParsedScene parsed{size, time, std::make_shared<const json>(std::move(j)), std::make_shared<FieldMemo>()};
    if (!ec) cache[path] = parsed;
    return parsed;
}
} // namespace

Result<std::vector<SceneObject*>, SceneLoader::Errors> SceneLoader::BuildScene(const std::string& path,
                                                                               Scene* scene) {
    Errors errors;
    const ParsedScene parsed = ReadScene(path, errors);
    if (!parsed.document) return errors;
    const json& j = *parsed.document;
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        errors.push_back({path, "", "objects", "a scene file holds a list \"objects\""});
        return errors;
    }
    for (auto& [k, v] : j.items())
        if (k != "objects" && k[0] != '$') errors.push_back({path, "", k, "unknown scene key"});
    Build b{scene, errors, {}, {}, {}};
    b.scopes.push_back(std::make_unique<LoadContext::Scope>());
    // An unknown scene key is already counted here, so the comparison below misses it, but Finish
    // tests the whole list. With one such key and sound objects, both sizes are 1 and Finish still
    // fails the load.
    size_t before = errors.size();
    try {
        for (const auto& e : j["objects"])
            BuildEntry(b, e, nullptr, b.scopes.front().get(), path, parsed.memo.get(), "", 0);
    } catch (const std::exception& e) {
        // Last line of defence: whatever a reader missed becomes a load error, never a crash.
        errors.push_back({path, "", "", fmt::format("cannot be read ({})", e.what())});
    }
    // If an entry failed, Finish is skipped, so references are not resolved against an incomplete
    // tree, and the roots are removed here instead.
    if (errors.size() != before || !Finish(b)) {
        for (SceneObject* o : b.created)
            World::Get().RemoveNow(o);
        return errors;
    }
    return b.created;
}

Result<SceneObject*, SceneLoader::Errors> SceneLoader::BuildTemplate(const Template& t, Scene* scene) {
    Errors errors;
    Build b{scene, errors, {}, {}, {}};
    b.scopes.push_back(std::make_unique<LoadContext::Scope>());
    size_t before = errors.size();
    SceneObject* o = nullptr;
    try {
        o = BuildEntry(b, t.root()["object"], nullptr, b.scopes.front().get(), t.path, &t.memo(), "", 0);
    } catch (const std::exception& e) {
        errors.push_back({t.path, "", "", fmt::format("cannot be read ({})", e.what())});
    }
    if (errors.size() != before || !Finish(b)) {
        for (SceneObject* x : b.created)
            World::Get().RemoveNow(x);
        return errors;
    }
    return o;
}

namespace {

// A null position or rotation leaves that part as built. The parent is set first because the world
// pose depends on it, and BringToLife comes last so that components start in their final place.
SceneObject* Place(SceneObject* o, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    if (!o) return nullptr;
    if (parent) o->transform().SetParent(parent, false);
    if (position) o->transform().SetPosition(*position);
    if (rotation) o->transform().SetRotation(*rotation);
    World::Get().BringToLife(*o);
    return o;
}

// The instance joins its parent's scene, or the active one if it has no parent. Load errors are
// logged and come back as null.
SceneObject* InstantiateTemplate(const Template& t, Transform* parent, const Vector3* p,
                                 const Quaternion* r) {
    Scene* scene = parent ? parent->sceneObject().scene() : SceneManager::GetActiveScene();
    auto built = SceneLoader::BuildTemplate(t, scene);
    if (!built) {
        for (const auto& e : built.GetError())
            Log::Error(e.ToString());
        return nullptr;
    }
    return Place(*built, parent, p, r);
}

// First pass of a copy: creates the tree and maps source objects, transforms and components to
// their copies. Field values wait in `pairs`, since a field may refer to something further on that
// has no copy yet.
SceneObject* CloneTree(const SceneObject& src, Transform* parent, Scene* scene, CloneContext& ctx,
                       std::vector<std::pair<const Component*, Component*>>& pairs) {
    SceneObject* o = World::Get().CreateObject(src.name(), scene, false);
    if (parent) o->transform().SetParent(parent, false);
    o->SetTag(src.tag());
    o->SetLayer(src.layer());
    o->SetActive(src.IsActiveSelf());
    const Transform& st = src.transform();
    o->transform().SetLocalPosition(st.localPosition());
    o->transform().SetLocalRotation(st.localRotation());
    o->transform().SetLocalScale(st.localScale());
    ctx.map[&src] = o;
    ctx.map[&st] = &o->transform();
    for (const auto& c : src.components()) {
        // The new object already has a transform, filled in above, so the source's transform is
        // not added again as a component.
        if (c.get() == &st || c->IsRemoved()) continue;
        const TypeInfo* t = c->typeInfo();
        if (!t) {
            Log::Warningf("{} is not reflected and is left out of the copy of {}", c->TypeName(), src.name());
            continue;
        }
        Component* copy = o->AddComponent(*t);
        if (!copy) continue;
        copy->SetEnabled(c->IsEnabled());
        ctx.map[c.get()] = copy;
        pairs.push_back({c.get(), copy});
    }
    for (Transform* child : st.children())
        CloneTree(child->sceneObject(), &o->transform(), scene, ctx, pairs);
    return o;
}

SceneObject* InstantiateObject(const SceneObject& src, Transform* parent, const Vector3* p,
                               const Quaternion* r) {
    if (src.IsRemoved()) return nullptr;
    Scene* scene = parent ? parent->sceneObject().scene() : SceneManager::GetActiveScene();
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Built without a parent, which Place sets later. If `parent` lies inside `src`, attaching the
    // copy now would add it to the children being walked.
    SceneObject* o = CloneTree(src, nullptr, scene, ctx, pairs);
    o->SetName(src.name() + "(Clone)");
    // Second pass, run once the map is complete, so that references to any copied part of the tree
    // can be redirected.
    for (auto& [from, to] : pairs) {
        const TypeInfo* t = from->typeInfo();
        CopyFields(*t, t->selfFromObject(to), t->selfFromObject(const_cast<Component*>(from)), ctx);
    }
    // Keeps the source's world pose when the copy becomes a root. A source at local x 2 under an
    // unrotated, unscaled parent at x 10 stands at 12; with its local values alone the copy would
    // stand at 2.
    if (!p && !parent) {
        Vector3 wp = src.transform().position();
        Quaternion wr = src.transform().rotation();
        return Place(o, nullptr, &wp, &wr);
    }
    return Place(o, parent, p, r);
}

} // namespace

SceneObject* Instantiate(const Template& t, Transform* parent) {
    return InstantiateTemplate(t, parent, nullptr, nullptr);
}
SceneObject* Instantiate(const Template& t, Vector3 p, Quaternion r, Transform* parent) {
    return InstantiateTemplate(t, parent, &p, &r);
}
SceneObject* Instantiate(const SceneObject& o, Transform* parent) {
    return InstantiateObject(o, parent, nullptr, nullptr);
}
SceneObject* Instantiate(const SceneObject& o, Vector3 p, Quaternion r, Transform* parent) {
    return InstantiateObject(o, parent, &p, &r);
}

} // namespace engine
