/*
 * Stores type descriptions under their name and their C++ type, and walks inheritance by looking
 * up the bases in the registry at the time of the call. A base that isn't registered is skipped,
 * so base and derived types may be added in either order, but a walk made before both are present
 * misses members.
 */
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// The name map owns the descriptions; the type map borrows plain pointers to them.
struct Store {
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};
Store& GetStore() {
    // Created on first use, so Add also works from static initialisers that run before this file's
    // own.
    static Store s;
    return s;
}
} // namespace

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto& s = GetStore();
    auto ptr = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = ptr.get();
    s.byType[raw->type] = raw;
    // Moving the unique_ptr hands over ownership without moving the TypeInfo, so the raw pointer
    // in byType and the returned reference stay valid.
    s.byName[raw->name] = std::move(ptr);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto& s = GetStore();
    auto it = s.byName.find(name);
    return it == s.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& s = GetStore();
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    // The map is sorted, so the list comes out in name order whatever the order of registration.
    for (auto& [n, t] : GetStore().byName)
        out.push_back(t.get());
    return out;
}

// Recurses into the bases with self adjusted for each, because a base may sit at another address
// inside the object. A base reached along two paths is visited twice.
void TypeInfo::ForEachField(void* self, const std::function<void(const FieldInfo&, void*)>& fn) const {
    for (const auto& b : bases)
        if (const TypeInfo* bt = TypeRegistry::Find(b.type)) bt->ForEachField(b.adjust(self), fn);
    for (const auto& f : fields)
        fn(f, self);
}

// Own fields are searched first, so a derived field hides a base field of the same name. With a
// null self the search still works by name and owner receives null; when nothing is found, owner
// is left untouched.
const FieldInfo* TypeInfo::FindField(const std::string& n, void* self, void** owner) const {
    for (const auto& f : fields)
        if (f.name == n) {
            if (owner) *owner = self;
            return &f;
        }
    for (const auto& b : bases)
        if (const TypeInfo* bt = TypeRegistry::Find(b.type))
            if (auto f = bt->FindField(n, self ? b.adjust(self) : nullptr, owner)) return f;
    return nullptr;
}

// Searches in the same order as FindField, so a derived operation is found before a base's, and
// owner is the pointer to pass to its call.
const OperationInfo* TypeInfo::FindOperation(const std::string& n, void* self, void** owner) const {
    for (const auto& o : operations)
        if (o.name == n) {
            if (owner) *owner = self;
            return &o;
        }
    for (const auto& b : bases)
        if (const TypeInfo* bt = TypeRegistry::Find(b.type))
            if (auto o = bt->FindOperation(n, self ? b.adjust(self) : nullptr, owner)) return o;
    return nullptr;
}

bool TypeInfo::IsA(std::type_index other) const {
    if (type == other) return true;
    // The direct base is compared before the lookup, so it matches even if it was never
    // registered; deeper ancestors need the types in between to be registered.
    for (const auto& b : bases)
        if (b.type == other)
            return true;
        else if (const TypeInfo* bt = TypeRegistry::Find(b.type); bt && bt->IsA(other))
            return true;
    return false;
}

} // namespace engine
