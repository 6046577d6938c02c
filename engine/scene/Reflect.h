/*
 * A registration macro defines a body function and a static flag whose initialiser runs
 * TypeBuilder::Register, which stores a TypeInfo in the TypeRegistry and lets the body fill it in.
 * Field wraps a member pointer in three lambdas working on void*, and these hand the typed member
 * to FieldCodec for reading, writing and copying. FieldCodec picks its branch at compile time and
 * looks nested structs and enums up in the same registry, so they must be registered before data
 * that uses them is read. Operations are wrapped alike, with ArgFromValue turning a loosely typed
 * Value into the parameter's type.
 */
#pragma once

// Reflection of component, data-asset, struct and enum types: tuning fields read from data files,
// copied on instantiation, operations callable by name.
//
//   ENGINE_REFLECT(Vantoro::Ball) {
//       type.Field("speed", &Ball::speed);
//       type.Operation("Kick", &Ball::Kick);
//   }
//   ENGINE_REFLECT_ENUM(Vantoro::GameStates); // an enum declared with ENGINE_ENUM

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Layers.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector4.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Component.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/SceneEvent.h"
#include "engine/scene/SceneObject.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

using json = nlohmann::json;

// These traits choose branches in FieldCodec and match the exact type: a class derived from one of
// them, or a const-qualified one, gives false and would be handled as a struct.
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

const char* JsonTypeName(const json& j);
/// A JSON number as an integer in [lo, hi]: false when it is not a whole number or out of that range.
bool JsonToInteger(const json& j, int64_t lo, int64_t hi, int64_t& out);
/// A JSON number as a float: false when it is not a number or beyond a float's range.
bool JsonToFloat(const json& j, float& out);
bool ReadFloats(const json& j, float* out, int n, LoadContext& ctx);
void ReadSceneEvent(SceneEvent& out, const json& j, LoadContext& ctx);
json WriteSceneEvent(const SceneEvent& e);
// Two flags tell the outcomes apart: with `ok` false the caller leaves its field as it was, with
// `isNull` it empties the field, and otherwise it passes `path`, `component` and `id` to the
// context to be resolved.
void ReadObjectRef(const json& j, LoadContext& ctx, std::string& path, std::string& component, int& id,
                   bool& isNull, bool& ok);
/// Reads the fields of a reflected type from a JSON object (unknown keys are errors, except `skip`).
void ReadFields(const TypeInfo& type, void* self, const json& j, LoadContext& ctx,
                std::initializer_list<const char*> skip = {});
void CopyFields(const TypeInfo& type, void* dst, const void* src, CloneContext& ctx);
json WriteFields(const TypeInfo& type, const void* self);
void WriteFields(const TypeInfo& type, const void* self, json& out);

// The plain field types are read and written by functions compiled once, so a file that reflects a
// type needs only the JSON declarations, not the whole library.
void ReadField(bool& out, const json& j, LoadContext& ctx);
void ReadField(float& out, const json& j, LoadContext& ctx);
void ReadField(double& out, const json& j, LoadContext& ctx);
void ReadField(std::string& out, const json& j, LoadContext& ctx);
void ReadField(Vector2& out, const json& j, LoadContext& ctx);
void ReadField(Vector3& out, const json& j, LoadContext& ctx);
void ReadField(Vector4& out, const json& j, LoadContext& ctx);
void ReadField(Quaternion& out, const json& j, LoadContext& ctx);
void ReadField(Color& out, const json& j, LoadContext& ctx);
void ReadField(LayerMask& out, const json& j, LoadContext& ctx);
/// False (with an error) when `j` is not a whole number.
/// An integer within [lo, hi]; otherwise a load error naming the range.
bool ReadInteger(int64_t& out, const json& j, LoadContext& ctx, int64_t lo, int64_t hi);
/// False when `j` names no value of the enum (the error is logged) or is not one.
bool ReadEnum(int& out, const TypeInfo* type, const json& j, LoadContext& ctx);
/// The asset path of `{"asset": "path"}`; false with `isNull` for null, false with an error otherwise.
bool ReadAssetRef(std::string& path, bool& isNull, const json& j, LoadContext& ctx);
/// The length of a list, or -1 (with an error) when `j` is not one.
int64_t ReadListSize(const json& j, LoadContext& ctx);
// Must return the element itself and not a copy: for a list inside a list, FieldCodec uses the
// element's address as its memo key.
const json& JsonElement(const json& list, size_t i);
/// Checks that `j` is an object of a reflected struct type before its fields are read.
bool ReadStructStart(const TypeInfo* type, const char* cppName, const json& j, LoadContext& ctx);
std::string ElementField(const std::string& base, size_t i);
/// Makes `field` the path of element `i` of the list at `base` ("points[3]"), in its own buffer.
void SetElementField(std::string& field, const std::string& base, size_t i);
std::string MissingComponentError(const SceneObject& o, const std::string& component);

void WriteField(bool v, json& out);
// Integers of every width go through this overload or the next, chosen by signedness, so a
// uint64_t above the int64_t maximum is not written as a negative number.
void WriteField(int64_t v, json& out);
void WriteField(uint64_t v, json& out);
void WriteField(float v, json& out);
void WriteField(double v, json& out);
void WriteField(const std::string& v, json& out);
void WriteField(Vector2 v, json& out);
void WriteField(Vector3 v, json& out);
void WriteField(Vector4 v, json& out);
void WriteField(const Quaternion& v, json& out);
void WriteField(const Color& v, json& out);
void WriteField(LayerMask v, json& out);
void WriteField(const SceneEvent& v, json& out);
void WriteEnum(const TypeInfo* type, int v, json& out);
void WriteNull(json& out);
void WriteObjectName(const std::string& name, json& out);
/// `{"asset": path}`, or `{"asset": true}` for an asset that has no path.
void WriteAssetRef(const std::string* path, json& out);
/// Makes `out` an empty list; AppendElement adds a null to it and returns that element.
void WriteEmptyList(json& out);
// Ask for a new reference per element: a JSON array keeps its elements in a vector, so growing it
// may move the earlier ones.
json& AppendElement(json& list);

// FieldCodec tests this before its other branches, which keeps bool away from the integer branch
// although bool is an integral type. Integers are left out because their reading depends on the
// range of the exact type.
template <class F> struct IsPlainField {
    static constexpr bool value =
        std::is_same_v<F, bool> || std::is_floating_point_v<F> || std::is_same_v<F, std::string> ||
        std::is_same_v<F, Vector2> || std::is_same_v<F, Vector3> || std::is_same_v<F, Vector4> ||
        std::is_same_v<F, Quaternion> || std::is_same_v<F, Color> || std::is_same_v<F, LayerMask>;
};

/// How one field type is read, written and copied.
template <class F> struct FieldCodec {
    // Input of the wrong form leaves `out` as it was in the enum, integer, reference, asset, list
    // and struct branches, so a default set by the constructor survives a load error there.
    static void Read(F& out, const json& j, LoadContext& ctx) {
        if constexpr (IsPlainField<F>::value) {
            ReadField(out, j, ctx);
        } else if constexpr (std::is_enum_v<F>) {
            // ReadEnum is compiled once for all enums and so works on an int; the cast to F
            // happens only after a match.
            int v = 0;
            if (ReadEnum(v, TypeRegistry::Find<F>(), j, ctx)) out = static_cast<F>(v);
        } else if constexpr (std::is_integral_v<F>) {
            // The field's own range: a number it cannot hold is a load error, never a wrapped value.
            constexpr int64_t lo =
                std::is_signed_v<F> ? static_cast<int64_t>(std::numeric_limits<F>::min()) : 0;
            // The upper bound is compared as unsigned, since a uint64_t maximum does not fit in
            // int64_t: there `hi` is capped at 9223372036854775807, while a uint8_t gets 0 to 255
            // and an int8_t -128 to 127.
            constexpr int64_t hi = static_cast<uint64_t>(std::numeric_limits<F>::max()) >
                                           static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                       ? std::numeric_limits<int64_t>::max()
                                       : static_cast<int64_t>(std::numeric_limits<F>::max());
            int64_t v = 0;
            if (ReadInteger(v, j, ctx, lo, hi)) out = static_cast<F>(v);
        } else if constexpr (std::is_same_v<F, SceneEvent>) {
            ReadSceneEvent(out, j, ctx);
        } else if constexpr (IsRef<F>::value) {
            using T = typename F::element_type_;
            std::string path, component;
            int id = 0;
            bool isNull = false, ok = true;
            ReadObjectRef(j, ctx, path, component, id, isNull, ok);
            if (!ok) return;
            // Emptied before the lookup, so a reference that fails to resolve does not keep its
            // former target.
            out.Reset();
            if (isNull) return;
            // The callback holds `out` by reference and may run after Read has returned, so the
            // field must stay at its address until the context has resolved its references.
            ctx.AddRef(id, path, component,
                       [&out](SceneObject* o, const std::string& comp, std::string& err) {
                           if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Object>) {
                               out = Ref<T>(o);
                               return true;
                           } else if constexpr (std::is_same_v<T, Transform>) {
                               out = Ref<T>(&o->transform());
                               return true;
                           } else {
                               // Without a component name the first match by type is taken. With a
                               // name, the component found must also be a T: the dynamic_cast
                               // turns one of another type into null, which is reported like a
                               // missing one.
                               T* c = nullptr;
                               if (comp.empty())
                                   c = o->GetComponent<T>();
                               else
                                   c = dynamic_cast<T*>(o->GetComponent(comp));
                               if (!c) {
                                   err = MissingComponentError(*o, comp);
                                   return false;
                               }
                               out = Ref<T>(c);
                               return true;
                           }
                       });
        } else if constexpr (IsSharedPtr<F>::value) {
            using T = typename F::element_type;
            ++ctx.unrepeatable; // the asset cache may be emptied between two builds
            std::string path;
            bool isNull = false;
            // A false result covers both null and malformed input. Only null empties the pointer;
            // after an error the previous asset stays.
            if (!ReadAssetRef(path, isNull, j, ctx)) {
                if (isNull) out.reset();
                return;
            }
            auto loaded = Assets::TryLoad<T>(path);
            if (loaded) {
                out = std::move(*loaded);
            } else {
                // Unlike malformed input, a well-formed path that fails to load does clear the
                // field.
                out.reset();
                const std::string& why = loaded.GetError().message;
                ctx.Error(why.empty() ? "asset could not be loaded" : why);
            }
        } else if constexpr (IsVector<F>::value) {
            using E = typename F::value_type;
            // The memo is keyed by the address of the JSON node together with F, so a list already
            // read from this same node is copied instead of parsed again. This needs the JSON to
            // stay in place as long as the memo is used.
            if (const F* seen = ctx.memo ? ctx.memo->Find<F>(&j) : nullptr) {
                out = *seen;
                return;
            }
            const int64_t n = ReadListSize(j, ctx);
            if (n < 0) return;
            // Remembered to detect whether an element, at whatever depth, raises the counter while
            // the list is read.
            const int unrepeatable = ctx.unrepeatable;
            // Clearing before the resize gives fresh default elements; a resize alone would keep
            // old values in elements whose reading then fails.
            out.clear();
            out.resize(static_cast<size_t>(n)); // sized first so references into it stay put
            // A copy is needed because ctx.field is overwritten for each element: "points" becomes
            // "points[0]", then "points[1]", and is put back after the loop so later errors name
            // the right field.
            std::string base = ctx.field;
            for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
                SetElementField(ctx.field, base, i);
                if constexpr (std::is_same_v<E, bool>) {
                    // std::vector<bool> packs its values as bits and cannot give out a bool&, so
                    // the value is read into a local first.
                    bool b = false;
                    FieldCodec<bool>::Read(b, JsonElement(j, i), ctx);
                    out[i] = b;
                } else {
                    FieldCodec<E>::Read(out[i], JsonElement(j, i), ctx);
                }
            }
            ctx.field = base;
            // Stored only if the counter did not move. A list that holds an asset, directly or
            // inside a struct, has raised it and is read anew each time.
            if (ctx.memo && ctx.unrepeatable == unrepeatable) ctx.memo->Store<F>(&j, out);
        } else {
            // The lookup may give null for an unregistered type, so `t` is not dereferenced until
            // ReadStructStart has accepted it.
            const TypeInfo* t = TypeRegistry::Find<F>();
            if (!ReadStructStart(t, typeid(F).name(), j, ctx)) return;
            ReadFields(*t, &out, j, ctx); // leaves ctx.field as it found it
        }
    }

    // Fills `out` in place, using the same order of branches as Read. The output is not always
    // what Read was given: a reference, for one, is reduced to the name of its target.
    static void Write(const F& v, json& out) {
        if constexpr (IsPlainField<F>::value) {
            WriteField(v, out);
        } else if constexpr (std::is_enum_v<F>) {
            WriteEnum(TypeRegistry::Find<F>(), static_cast<int>(v), out);
        } else if constexpr (std::is_integral_v<F>) {
            if constexpr (std::is_unsigned_v<F>)
                WriteField(static_cast<uint64_t>(v), out);
            else
                WriteField(static_cast<int64_t>(v), out);
        } else if constexpr (std::is_same_v<F, SceneEvent>) {
            WriteField(v, out);
        } else if constexpr (IsRef<F>::value) {
            if (!v)
                WriteNull(out);
            else
                WriteObjectName(v->name(), out);
        } else if constexpr (IsSharedPtr<F>::value) {
            // Null is told from an asset without a path. Only classes derived from DataAsset are
            // asked for their assetPath; other shared types pass no path at all.
            if (!v)
                WriteNull(out);
            else if constexpr (std::is_base_of_v<DataAsset, typename F::element_type>)
                WriteAssetRef(&v->assetPath(), out);
            else
                WriteAssetRef(nullptr, out);
        } else if constexpr (IsVector<F>::value) {
            WriteEmptyList(out);
            for (const auto& e : v) {
                if constexpr (std::is_same_v<typename F::value_type, bool>)
                    WriteField(static_cast<bool>(e), AppendElement(out));
                else
                    FieldCodec<typename F::value_type>::Write(e, AppendElement(out));
            }
        } else {
            // A struct type that was never registered is written as null, whereas Read hands the
            // same case to ReadStructStart.
            if (const TypeInfo* t = TypeRegistry::Find<F>())
                WriteFields(*t, &v, out);
            else
                WriteNull(out);
        }
    }

    // Plain values and shared assets are simply assigned, so both copies point at the same asset.
    // Whatever can contain a Ref is taken apart instead, because each Ref has to pass through
    // ctx.Remap.
    static void Copy(F& dst, const F& src, CloneContext& ctx) {
        if constexpr (IsRef<F>::value) {
            dst = F(ctx.Remap(src.Get()));
        } else if constexpr (std::is_same_v<F, SceneEvent>) {
            // The assignment copies the calls with their original targets, so the loop then
            // replaces each target with its remapped one.
            dst = src;
            for (auto& c : dst.calls)
                c.target = Ref<SceneObject>(ctx.Remap(c.target.Get()));
        } else if constexpr (IsVector<F>::value) {
            using E = typename F::value_type;
            if constexpr (std::is_same_v<E, bool>) {
                dst = src;
            } else {
                // Elements are copied one by one because a list of references, or of structs
                // holding them, would otherwise keep pointing at the source's objects.
                dst.clear();
                dst.resize(src.size());
                for (size_t i = 0; i < src.size(); ++i)
                    FieldCodec<E>::Copy(dst[i], src[i], ctx);
            }
        } else if constexpr (std::is_class_v<F> && !std::is_same_v<F, std::string> &&
                             !IsSharedPtr<F>::value && !std::is_same_v<F, Vector2> &&
                             !std::is_same_v<F, Vector3> && !std::is_same_v<F, Vector4> &&
                             !std::is_same_v<F, Quaternion> && !std::is_same_v<F, Color> &&
                             !std::is_same_v<F, LayerMask>) {
            if (const TypeInfo* t = TypeRegistry::Find<F>())
                CopyFields(*t, &dst, &src, ctx);
            else
                dst = src;
        } else {
            dst = src;
        }
    }
};

// Converts to the parameter type stripped of const and reference: `const std::string&` yields an
// optional std::string, which the caller keeps alive during the call. An empty result means the
// value does not fit and the operation is not called.
template <class A> std::optional<std::decay_t<A>> ArgFromValue(const Value& v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return v.AsBool();
    else if constexpr (std::is_enum_v<D>) {
        if (auto i = v.AsInt()) return static_cast<D>(*i);
        return std::nullopt;
    } else if constexpr (std::is_integral_v<D>) {
        if (auto i = v.AsInt()) return static_cast<D>(*i);
        return std::nullopt;
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto f = v.AsFloat()) return static_cast<D>(*f);
        return std::nullopt;
    } else if constexpr (std::is_same_v<D, std::string>)
        return v.AsString();
    else if constexpr (std::is_pointer_v<D>) {
        using P = std::remove_pointer_t<D>;
        // A null object does not fit, so an operation with a pointer parameter is never called
        // with null through here.
        Object* o = v.AsObject();
        if (!o) return std::nullopt;
        if constexpr (std::is_same_v<std::remove_cv_t<P>, Object>)
            return o;
        else if (auto p = dynamic_cast<P*>(o))
            return p;
        return std::nullopt;
    } else if constexpr (IsRef<D>::value) {
        using P = typename D::element_type_;
        Object* o = v.AsObject();
        if (auto p = dynamic_cast<P*>(o)) return D(p);
        return std::nullopt;
    } else {
        // The condition depends on D so that it fails only when an operation with such a parameter
        // is registered, not whenever the header is included.
        static_assert(sizeof(D) == 0, "unsupported operation argument type");
    }
}

/// Fills in a TypeInfo; used through ENGINE_REFLECT.
template <class T> class TypeBuilder {
public:
    // Keeps a reference and owns nothing, so the TypeInfo must outlive the builder.
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // C is deduced apart from T because a member declared in a base class has a pointer of type `F
    // Base::*`, even when it is written as `&Derived::member`.
    template <class F, class C> TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.typeName = typeid(F).name();
        // `self` must have been made from a T*. It is cast back to T* first and then to C*, so the
        // compiler can shift the address when C is not at the start of T; a direct cast from void*
        // to C* would miss that shift.
        f.read = [member](void* self, const json& j, LoadContext& ctx) {
            FieldCodec<F>::Read(static_cast<C*>(static_cast<T*>(self))->*member, j, ctx);
        };
        f.write = [member](const void* self, json& out) {
            FieldCodec<F>::Write(static_cast<const C*>(static_cast<const T*>(self))->*member, out);
        };
        f.copy = [member](void* dst, const void* src, CloneContext& ctx) {
            FieldCodec<F>::Copy(static_cast<C*>(static_cast<T*>(dst))->*member,
                                static_cast<const C*>(static_cast<const T*>(src))->*member, ctx);
        };
        _info.fields.push_back(std::move(f));
        return *this;
    }

    /// Inherits the fields and operations of a reflected base type.
    template <class B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Records the base by its type without looking it up, so the base need not be registered
        // yet. The lambda converts the address, since a B inside a T may start at another offset.
        _info.bases.push_back(
            {typeid(B), [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); }});
        return *this;
    }

    // Written `::engine::Value` in the lambda because plain `Value` names this class's member
    // function. The argument passed in is ignored, and the result goes to Finish.
    template <class C, class R> TypeBuilder& Operation(const char* name, R (C::*method)()) {
        return AddOp(name, 0, [method](void* self, const ::engine::Value&, std::string&) {
            if constexpr (std::is_void_v<R>)
                (static_cast<C*>(static_cast<T*>(self))->*method)();
            else
                Finish((static_cast<C*>(static_cast<T*>(self))->*method)(), self);
            return true;
        });
    }
    // A const method has a pointer type of its own and needs this overload; its result is dropped.
    template <class C, class R> TypeBuilder& Operation(const char* name, R (C::*method)() const) {
        return AddOp(name, 0, [method](void* self, const ::engine::Value&, std::string&) {
            if constexpr (std::is_void_v<R>)
                (static_cast<const C*>(static_cast<T*>(self))->*method)();
            else
                (void)(static_cast<const C*>(static_cast<T*>(self))->*method)();
            return true;
        });
    }
    // Fails without calling the method when the argument cannot be converted, and tells an absent
    // argument from an unsuitable one in `error`.
    template <class C, class R, class A> TypeBuilder& Operation(const char* name, R (C::*method)(A)) {
        return AddOp(name, 1, [method](void* self, const ::engine::Value& v, std::string& error) {
            auto a = ArgFromValue<A>(v);
            if (!a) {
                error = v.IsNone() ? "needs an argument" : "argument " + v.Describe() + " does not fit";
                return false;
            }
            if constexpr (std::is_void_v<R>)
                (static_cast<C*>(static_cast<T*>(self))->*method)(*a);
            else
                Finish((static_cast<C*>(static_cast<T*>(self))->*method)(*a), self);
            return true;
        });
    }

    /// A named value of an enum type.
    TypeBuilder& Value(const char* name, T v) {
        static_assert(std::is_enum_v<T>);
        // Values are kept as int, the form in which ReadEnum and WriteEnum exchange them.
        _info.enumValues.push_back({name, static_cast<int>(v)});
        return *this;
    }

    // Returns true merely so that the macro can run it as the initialiser of a static flag. An
    // enum matches none of the kinds below and keeps the default kind of TypeInfo.
    static bool Register(const char* name, void (*body)(TypeBuilder<T>&)) {
        TypeInfo info;
        info.name = name;
        info.type = typeid(T);
        if constexpr (std::is_base_of_v<Component, T>) {
            info.kind = TypeKind::Component;
            info.hooks = HooksOf<T>();
        } else if constexpr (std::is_base_of_v<DataAsset, T>) {
            info.kind = TypeKind::DataAsset;
        } else if constexpr (std::is_class_v<T> && !std::is_base_of_v<Object, T>) {
            info.kind = TypeKind::Struct;
        }
        // Only Object types can be created through the registry, and an abstract one or one
        // without a default constructor leaves createObject unset. The caller of createObject
        // receives the new object as a raw pointer.
        if constexpr (std::is_base_of_v<Object, T>) {
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                info.createObject = []() -> Object* { return new T(); };
            // Gives the T* behind a void* that the field and operation lambdas expect; the object
            // must really be a T, as static_cast does not check.
            info.selfFromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
        }
        // Added before the body runs, so fields, bases and operations go straight into the
        // registry's own entry rather than into the moved-from `info`.
        TypeInfo& stored = TypeRegistry::Add(std::move(info));
        TypeBuilder<T> b(stored);
        body(b);
        return true;
    }

private:
    // An operation that is a coroutine has done no more than return a Routine, so it is handed to
    // the component to be started. Other results are discarded.
    template <class R> static void Finish(R&& result, void* self) {
        if constexpr (std::is_same_v<std::decay_t<R>, Routine>) {
            if constexpr (std::is_base_of_v<Component, T>)
                static_cast<T*>(self)->StartRoutine(std::move(result));
        }
    }
    // `args` is the number of parameters the method takes, 0 or 1.
    template <class Fn> TypeBuilder& AddOp(const char* name, int args, Fn fn) {
        _info.operations.push_back({name, args, fn});
        return *this;
    }

    TypeInfo& _info;
};

/// Registers the names of an enum declared with ENGINE_ENUM, but for those in `except`.
template <class E> void AddEnumValues(TypeBuilder<E>& type, std::initializer_list<E> except = {}) {
    // Exclusion goes by value, so two names for the same number are both left out when either is
    // listed in `except`.
    for (const auto& [name, value] : EnumEntries<E>()) {
        bool skipped = false;
        for (E e : except)
            if (static_cast<int>(e) == value) skipped = true;
        if (!skipped) type.Value(name.c_str(), static_cast<E>(value));
    }
}

} // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
// The extra level lets arguments expand before ## joins them: with n given as 7 the result is
// engine_reflect_body_7, while joining directly would use the argument's unexpanded text.
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Numbered by __COUNTER__, not the line, so files compiled together never share a name.
#define ENGINE_REFLECT_NUMBERED(T, n)                                                                        \
    static void ENGINE_CONCAT(engine_reflect_body_, n)(::engine::TypeBuilder<T> & type);                     \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engine_reflect_registered_, n) =                        \
        ::engine::TypeBuilder<T>::Register(#T, &ENGINE_CONCAT(engine_reflect_body_, n));                     \
    static void ENGINE_CONCAT(engine_reflect_body_, n)([[maybe_unused]] ::engine::TypeBuilder<T> & type)
// The counter is passed as an argument so that the function and its flag share one number; each
// separate use of __COUNTER__ would give a new one. The block after the macro becomes the
// function's body, with `type` as its parameter, and the type is registered under the exact text
// written as T.
#define ENGINE_REFLECT(T) ENGINE_REFLECT_NUMBERED(T, __COUNTER__)
#define ENGINE_REFLECT_ENUM(T)                                                                               \
    ENGINE_REFLECT(T) {                                                                                      \
        ::engine::AddEnumValues(type);                                                                       \
    }
