#pragma once

// Reflection of component, data-asset, struct and enum types: tuning fields read from data files,
// copied on instantiation, operations callable by name.
//
//   ENGINE_REFLECT(Vantoro::Ball) {
//       type.Field("speed", &Ball::speed);
//       type.Operation("Kick", &Ball::Kick);
//   }
//   ENGINE_REFLECT(Vantoro::GameStates) { type.Value("NotStarted", GameStates::NotStarted); ... }

#include "engine/core/Color.h"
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

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

using json = nlohmann::json;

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
void ReadObjectRef(const json& j, LoadContext& ctx, std::string& path, std::string& component, int& id,
                   bool& isNull, bool& ok);
/// Reads the fields of a reflected type from a JSON object (unknown keys are errors, except `skip`).
void ReadFields(const TypeInfo& type, void* self, const json& j, LoadContext& ctx,
                std::initializer_list<const char*> skip = {});
void CopyFields(const TypeInfo& type, void* dst, const void* src, CloneContext& ctx);
json WriteFields(const TypeInfo& type, const void* self);

/// How one field type is read, written and copied.
template <class F> struct FieldCodec {
    static void Read(F& out, const json& j, LoadContext& ctx) {
        if constexpr (std::is_same_v<F, bool>) {
            if (!j.is_boolean())
                return ctx.Error(fmt::format("expected true or false, found {}", JsonTypeName(j)));
            out = j.get<bool>();
        } else if constexpr (std::is_enum_v<F>) {
            const TypeInfo* t = TypeRegistry::Find<F>();
            if (j.is_number_integer()) {
                int64_t v = 0;
                if (!JsonToInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
                    return ctx.Error(fmt::format("{} is out of range for an enum", j.dump()));
                out = static_cast<F>(static_cast<int>(v));
            } else if (j.is_string() && t) {
                std::string name = j.get<std::string>();
                for (auto& [n, v] : t->enumValues)
                    if (n == name) {
                        out = static_cast<F>(v);
                        return;
                    }
                ctx.Error(fmt::format("\"{}\" is not a value of {}", name, t->name));
            } else {
                ctx.Error(fmt::format("expected an enum name or number, found {}", JsonTypeName(j)));
            }
        } else if constexpr (std::is_integral_v<F>) {
            if (!j.is_number() || (j.is_number_float() && !std::isfinite(j.get<double>())) ||
                (j.is_number_float() && j.get<double>() != std::floor(j.get<double>())))
                return ctx.Error(fmt::format("expected an integer, found {}", JsonTypeName(j)));
            constexpr int64_t lo =
                std::is_signed_v<F> ? static_cast<int64_t>(std::numeric_limits<F>::min()) : 0;
            constexpr int64_t hi = static_cast<uint64_t>(std::numeric_limits<F>::max()) >
                                           static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                       ? std::numeric_limits<int64_t>::max()
                                       : static_cast<int64_t>(std::numeric_limits<F>::max());
            int64_t v = 0;
            if (!JsonToInteger(j, lo, hi, v))
                return ctx.Error(
                    fmt::format("{} is out of range: an integer from {} to {}", j.dump(), lo, hi));
            out = static_cast<F>(v);
        } else if constexpr (std::is_floating_point_v<F>) {
            if (!j.is_number()) return ctx.Error(fmt::format("expected a number, found {}", JsonTypeName(j)));
            if constexpr (std::is_same_v<F, float>) {
                if (!JsonToFloat(j, out))
                    return ctx.Error(fmt::format("{} is out of range for a float", j.dump()));
            } else {
                if (!std::isfinite(j.get<double>())) return ctx.Error("expected a finite number");
                out = static_cast<F>(j.get<double>());
            }
        } else if constexpr (std::is_same_v<F, std::string>) {
            if (!j.is_string()) return ctx.Error(fmt::format("expected a string, found {}", JsonTypeName(j)));
            out = j.get<std::string>();
        } else if constexpr (std::is_same_v<F, Vector2>) {
            float v[2];
            if (ReadFloats(j, v, 2, ctx)) out = {v[0], v[1]};
        } else if constexpr (std::is_same_v<F, Vector3>) {
            float v[3];
            if (ReadFloats(j, v, 3, ctx)) out = {v[0], v[1], v[2]};
        } else if constexpr (std::is_same_v<F, Vector4>) {
            float v[4];
            if (ReadFloats(j, v, 4, ctx)) out = {v[0], v[1], v[2], v[3]};
        } else if constexpr (std::is_same_v<F, Quaternion>) {
            float v[3];
            if (ReadFloats(j, v, 3, ctx)) out = Quaternion::Euler(v[0], v[1], v[2]);
        } else if constexpr (std::is_same_v<F, Color>) {
            if (j.is_string()) {
                auto s = j.get<std::string>();
                auto c = s.size() && s[0] == '#' ? Color::FromHex(s) : Color::FromName(s);
                if (!c) return ctx.Error(fmt::format("\"{}\" is not a colour", s));
                out = *c;
                return;
            }
            float v[4] = {0, 0, 0, 1};
            if (j.is_array() && j.size() == 3) {
                if (ReadFloats(j, v, 3, ctx)) out = {v[0], v[1], v[2], 1.0f};
            } else if (ReadFloats(j, v, 4, ctx)) {
                out = {v[0], v[1], v[2], v[3]};
            }
        } else if constexpr (std::is_same_v<F, LayerMask>) {
            if (j.is_number_integer()) {
                int64_t v = 0;
                if (!JsonToInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
                    return ctx.Error(fmt::format("{} is out of range for a layer mask", j.dump()));
                out.value = static_cast<int>(v);
            } else if (j.is_array()) {
                out.value = 0;
                for (auto& n : j) {
                    int64_t number = -1;
                    int l = n.is_string() ? Layers::NameToLayer(n.get<std::string>())
                                          : (n.is_number_integer() && JsonToInteger(n, 0, 31, number)
                                                 ? static_cast<int>(number)
                                                 : -1);
                    if (l < 0 || l > 31) return ctx.Error(fmt::format("{} is not a layer", n.dump()));
                    out.value |= 1 << l;
                }
            } else {
                ctx.Error("expected a layer mask (number or list of layer names)");
            }
        } else if constexpr (std::is_same_v<F, SceneEvent>) {
            ReadSceneEvent(out, j, ctx);
        } else if constexpr (IsRef<F>::value) {
            using T = typename F::element_type_;
            std::string path, component;
            int id = 0;
            bool isNull = false, ok = true;
            ReadObjectRef(j, ctx, path, component, id, isNull, ok);
            if (!ok) return;
            out.Reset();
            if (isNull) return;
            ctx.AddRef(
                id, path, component, [&out](SceneObject* o, const std::string& comp, std::string& err) {
                    if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Object>) {
                        out = Ref<T>(o);
                        return true;
                    } else if constexpr (std::is_same_v<T, Transform>) {
                        out = Ref<T>(&o->transform());
                        return true;
                    } else {
                        T* c = nullptr;
                        if (comp.empty())
                            c = o->GetComponent<T>();
                        else
                            c = dynamic_cast<T*>(o->GetComponent(comp));
                        if (!c) {
                            err = fmt::format("object \"{}\" has no component {}", o->name(),
                                              comp.empty() ? std::string("of the field's type") : comp);
                            return false;
                        }
                        out = Ref<T>(c);
                        return true;
                    }
                });
        } else if constexpr (IsSharedPtr<F>::value) {
            using T = typename F::element_type;
            if (j.is_null()) {
                out.reset();
                return;
            }
            if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string())
                return ctx.Error("expected {\"asset\": \"path\"} or null");
            std::string err;
            out = Assets::Load<T>(j["asset"].get<std::string>(), &err);
            if (!out) ctx.Error(err.empty() ? "asset could not be loaded" : err);
        } else if constexpr (IsVector<F>::value) {
            using E = typename F::value_type;
            if (!j.is_array()) return ctx.Error(fmt::format("expected a list, found {}", JsonTypeName(j)));
            out.clear();
            out.resize(j.size()); // sized first so references into it stay put
            std::string base = ctx.field;
            for (size_t i = 0; i < j.size(); ++i) {
                ctx.field = fmt::format("{}[{}]", base, i);
                if constexpr (std::is_same_v<E, bool>) {
                    bool b = false;
                    FieldCodec<bool>::Read(b, j[i], ctx);
                    out[i] = b;
                } else {
                    FieldCodec<E>::Read(out[i], j[i], ctx);
                }
            }
            ctx.field = base;
        } else {
            const TypeInfo* t = TypeRegistry::Find<F>();
            if (!t) return ctx.Error(fmt::format("field type {} is not reflected", typeid(F).name()));
            if (!j.is_object()) return ctx.Error(fmt::format("expected an object of {}", t->name));
            std::string base = ctx.field;
            ReadFields(*t, &out, j, ctx);
            ctx.field = base;
        }
    }

    static json Write(const F& v) {
        if constexpr (std::is_same_v<F, bool> || std::is_integral_v<F> || std::is_floating_point_v<F> ||
                      std::is_same_v<F, std::string>) {
            return v;
        } else if constexpr (std::is_enum_v<F>) {
            if (const TypeInfo* t = TypeRegistry::Find<F>())
                for (auto& [n, x] : t->enumValues)
                    if (x == static_cast<int>(v)) return n;
            return static_cast<int>(v);
        } else if constexpr (std::is_same_v<F, Vector2>) {
            return json::array({v.x, v.y});
        } else if constexpr (std::is_same_v<F, Vector3>) {
            return json::array({v.x, v.y, v.z});
        } else if constexpr (std::is_same_v<F, Vector4>) {
            return json::array({v.x, v.y, v.z, v.w});
        } else if constexpr (std::is_same_v<F, Quaternion>) {
            Vector3 e = v.EulerAngles();
            return json::array({e.x, e.y, e.z});
        } else if constexpr (std::is_same_v<F, Color>) {
            return json::array({v.r, v.g, v.b, v.a});
        } else if constexpr (std::is_same_v<F, LayerMask>) {
            return v.value;
        } else if constexpr (std::is_same_v<F, SceneEvent>) {
            return WriteSceneEvent(v);
        } else if constexpr (IsRef<F>::value) {
            if (!v) return nullptr;
            return json{{"object", v->name()}};
        } else if constexpr (IsSharedPtr<F>::value) {
            if (!v) return nullptr;
            if constexpr (std::is_base_of_v<DataAsset, typename F::element_type>)
                return json{{"asset", v->assetPath()}};
            else
                return json{{"asset", true}};
        } else if constexpr (IsVector<F>::value) {
            json a = json::array();
            for (const auto& e : v) {
                if constexpr (std::is_same_v<typename F::value_type, bool>)
                    a.push_back(static_cast<bool>(e));
                else
                    a.push_back(FieldCodec<typename F::value_type>::Write(e));
            }
            return a;
        } else {
            const TypeInfo* t = TypeRegistry::Find<F>();
            return t ? WriteFields(*t, &v) : json();
        }
    }

    static void Copy(F& dst, const F& src, CloneContext& ctx) {
        if constexpr (IsRef<F>::value) {
            dst = F(ctx.Remap(src.Get()));
        } else if constexpr (std::is_same_v<F, SceneEvent>) {
            dst = src;
            for (auto& c : dst.calls)
                c.target = Ref<SceneObject>(ctx.Remap(c.target.Get()));
        } else if constexpr (IsVector<F>::value) {
            using E = typename F::value_type;
            if constexpr (std::is_same_v<E, bool>) {
                dst = src;
            } else {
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
        static_assert(sizeof(D) == 0, "unsupported operation argument type");
    }
}

/// Fills in a TypeInfo; used through ENGINE_REFLECT.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class F, class C> TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.typeName = typeid(F).name();
        f.read = [member](void* self, const json& j, LoadContext& ctx) {
            FieldCodec<F>::Read(static_cast<C*>(static_cast<T*>(self))->*member, j, ctx);
        };
        f.write = [member](const void* self) {
            return FieldCodec<F>::Write(static_cast<const C*>(static_cast<const T*>(self))->*member);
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
        _info.bases.push_back(
            {typeid(B), [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); }});
        return *this;
    }

    template <class C, class R> TypeBuilder& Operation(const char* name, R (C::*method)()) {
        return AddOp(name, 0, [method](void* self, const ::engine::Value&, std::string&) {
            if constexpr (std::is_void_v<R>)
                (static_cast<C*>(static_cast<T*>(self))->*method)();
            else
                Finish((static_cast<C*>(static_cast<T*>(self))->*method)(), self);
            return true;
        });
    }
    template <class C, class R> TypeBuilder& Operation(const char* name, R (C::*method)() const) {
        return AddOp(name, 0, [method](void* self, const ::engine::Value&, std::string&) {
            if constexpr (std::is_void_v<R>)
                (static_cast<const C*>(static_cast<T*>(self))->*method)();
            else
                (void)(static_cast<const C*>(static_cast<T*>(self))->*method)();
            return true;
        });
    }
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
        _info.enumValues.push_back({name, static_cast<int>(v)});
        return *this;
    }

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
        if constexpr (std::is_base_of_v<Object, T>) {
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                info.createObject = []() -> Object* { return new T(); };
            info.selfFromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
        }
        TypeInfo& stored = TypeRegistry::Add(std::move(info));
        TypeBuilder<T> b(stored);
        body(b);
        return true;
    }

private:
    template <class R> static void Finish(R&& result, void* self) {
        if constexpr (std::is_same_v<std::decay_t<R>, Routine>) {
            if constexpr (std::is_base_of_v<Component, T>)
                static_cast<T*>(self)->StartRoutine(std::move(result));
        }
    }
    template <class Fn> TypeBuilder& AddOp(const char* name, int args, Fn fn) {
        _info.operations.push_back({name, args, fn});
        return *this;
    }

    TypeInfo& _info;
};

} // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define ENGINE_REFLECT(T)                                                                                    \
    static void ENGINE_CONCAT(engine_reflect_body_, __LINE__)(::engine::TypeBuilder<T> & type);              \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engine_reflect_registered_, __LINE__) =                 \
        ::engine::TypeBuilder<T>::Register(#T, &ENGINE_CONCAT(engine_reflect_body_, __LINE__));              \
    static void ENGINE_CONCAT(engine_reflect_body_,                                                          \
                              __LINE__)([[maybe_unused]] ::engine::TypeBuilder<T> & type)
