#pragma once

#include "engine/core/Object.h"
#include "engine/core/Value.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class LoadContext;
class CloneContext;

/// What a reflected type is.
enum class TypeKind { Component, DataAsset, Struct, Other };

/// One tuning field: reads from scene data, writes for tools, copies for instantiation.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(void* self, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<void(const void* self, nlohmann::json& out)> write;
    std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
};

/// An operation callable by name with none or one argument.
struct OperationInfo {
    std::string name;
    int argCount = 0;
    /// Returns false (with `error`) when the argument does not fit.
    std::function<bool(void* self, const Value& arg, std::string& error)> call;
};

/// Hooks a component type overrides, so the frame loop only visits components that need it.
enum ComponentHooks : uint32_t {
    HookUpdate = 1u << 0,
    HookAfterUpdate = 1u << 1,
    HookPhysicsStep = 1u << 2,
    // Contact hooks: HookContacts says the four after it are known for the type.
    HookContacts = 1u << 4,
    HookTriggerEnter = 1u << 5,
    HookTriggerStay = 1u << 6,
    HookTriggerExit = 1u << 7,
    HookCollisionEnter = 1u << 8,
    // Only counts where HookContacts says the type's hooks were worked out.
    HookAnimatorIK = 1u << 9,
};

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Other;
    std::type_index type = typeid(void);
    uint32_t hooks = 0;
    /// Creates an instance of an Object-derived type (components, data assets, behaviours).
    std::function<Object*()> createObject;
    /// Converts an Object* of this type to the void* its own fields expect.
    std::function<void*(Object*)> selfFromObject;
    struct Base {
        std::type_index type;
        std::function<void*(void*)> adjust;
    };
    std::vector<Base> bases;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// Values of an enum type, by name, in declaration order.
    std::vector<std::pair<std::string, int>> enumValues;

    /// Calls `fn(field, ownerPointer)` for this type's fields and its bases' (bases first).
    void ForEachField(void* self, const std::function<void(const FieldInfo&, void*)>& fn) const;
    /// Finds a field by name here or in a base; `owner` receives the pointer the field expects.
    const FieldInfo* FindField(const std::string& name, void* self, void** owner) const;
    const OperationInfo* FindOperation(const std::string& name, void* self, void** owner) const;
    bool IsA(std::type_index other) const;
};

/// Every reflected type by full name ("Vantoro::PlayerMovement") and by C++ type.
class TypeRegistry {
public:
    static TypeInfo& Add(TypeInfo info);
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Find(std::type_index type);
    template <class T> static const TypeInfo* Find() { return Find(std::type_index(typeid(T))); }
    static std::vector<const TypeInfo*> All();

    /// Enum helpers: name -> value and back.
    static const TypeInfo* FindEnum(std::type_index type) { return Find(type); }
};

} // namespace engine
