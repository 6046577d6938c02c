/*
 * Turns JSON into reflected C++ values and back. ReadFields and WriteFields walk a type's
 * registered fields, while the ReadField and WriteField overloads handle single values. Readers
 * report problems to a LoadContext, whose `field` string holds the path of the value being read,
 * so code that extends the path must restore it. References to scene objects are handed to
 * ctx.AddRef with a callback that stores the object found.
 */
#include "engine/core/AnimationCurve.h"
#include "engine/core/NumberRange.h"
#include "engine/scene/Reflect.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

// The phrases carry their article so they fit after "found" in error messages. Whole numbers and
// fractions are told apart, so 2.5 where an integer is needed reads "found a number".
const char* JsonTypeName(const json& j) {
    switch (j.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return "an integer";
    case json::value_t::number_float:
        return "a number";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "a list";
    case json::value_t::object:
        return "an object";
    default:
        return "something else";
    }
}

// Writes `out` only on success. A fraction that passes the range test is cut off by the cast, so
// ReadInteger rejects fractions before it calls this.
bool JsonToInteger(const json& j, int64_t lo, int64_t hi, int64_t& out) {
    int64_t v = 0;
    // Unsigned comes first because is_number_integer is true for unsigned values as well.
    // 9223372036854775808 is one above the int64_t maximum and would turn negative if read as
    // signed.
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (!FitsInteger<int64_t>(u)) return false;
        v = static_cast<int64_t>(u);
    } else if (j.is_number_integer()) {
        v = j.get<int64_t>();
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!FitsInteger<int64_t>(d)) return false;
        v = static_cast<int64_t>(d);
    } else {
        return false;
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool JsonToFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Tested as a double, since converting a value beyond float's range is undefined behaviour.
    if (!FitsFloat(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// The list must have exactly `n` entries. On failure `out` may already hold the entries before the
// bad one, so callers read into a local array and copy it only when this returns true.
bool ReadFloats(const json& j, float* out, int n, LoadContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.Error(fmt::format("expected a list of {} numbers, found {}", n, JsonTypeName(j)));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            ctx.Error(fmt::format("expected a list of {} numbers", n));
            return false;
        }
        if (!JsonToFloat(j[static_cast<size_t>(i)], out[i])) {
            ctx.Error(fmt::format("{} is out of range for a float", j[static_cast<size_t>(i)].dump()));
            return false;
        }
    }
    return true;
}

// Null is a valid reference: it sets `isNull`, leaves `ok` true and touches nothing else, so
// callers test both flags before using `id`. The optional "path" and "component" keep the caller's
// initial value when absent.
void ReadObjectRef(const json& j, LoadContext& ctx, std::string& path, std::string& component, int& id,
                   bool& isNull, bool& ok) {
    ok = true;
    isNull = j.is_null();
    if (isNull) return;
    // contains must come before the lookup, because operator[] on a const json object is undefined
    // for a missing key.
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_number_integer()) {
        ctx.Error("expected {\"ref\": id} or null");
        ok = false;
        return;
    }
    // Refusing unknown keys turns a misspelt optional key into an error instead of a silently
    // ignored one.
    for (auto& [k, v] : j.items())
        if (k != "ref" && k != "path" && k != "component") {
            ctx.Error(fmt::format("unknown key \"{}\" in a reference", k));
            ok = false;
            return;
        }
    int64_t ref = 0;
    if (!JsonToInteger(j["ref"], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), ref)) {
        ctx.Error(fmt::format("reference id {} is out of range", j["ref"].dump()));
        ok = false;
        return;
    }
    id = static_cast<int>(ref);
    if (j.contains("path")) {
        if (!j["path"].is_string()) {
            ctx.Error("reference \"path\" must be a string");
            ok = false;
            return;
        }
        path = j["path"].get<std::string>();
    }
    if (j.contains("component")) {
        if (!j["component"].is_string()) {
            ctx.Error("reference \"component\" must be a string");
            ok = false;
            return;
        }
        component = j["component"].get<std::string>();
        // The transform is accepted by name without asking the registry, matching the special case
        // in SceneObject::GetComponent.
        if (component != "engine::Transform" && !TypeRegistry::Find(component)) {
            ctx.Error(fmt::format("unknown component type \"{}\"", component));
            ok = false;
        }
    }
}

// Replaces the whole call list; null gives an empty one. A faulty call keeps its slot with
// whatever was read so far and the loop goes on, so one load can report errors in several calls.
void ReadSceneEvent(SceneEvent& out, const json& j, LoadContext& ctx) {
    out.calls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) return ctx.Error("expected a list of calls");
    // Sized once before the loop because the callbacks below capture `call` by reference. Resizing
    // or clearing the list before they run would leave them with dangling references.
    out.calls.resize(j.size());
    std::string base = ctx.field;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.field = fmt::format("{}[{}]", base, i);
        const json& c = j[i];
        SceneEventCall& call = out.calls[i];
        if (!c.is_object()) {
            ctx.Error("expected a call {\"target\", \"component\", \"operation\", \"argument\"}");
            continue;
        }
        for (auto& [k, v] : c.items())
            if (k != "target" && k != "component" && k != "operation" && k != "argument")
                ctx.Error(fmt::format("unknown key \"{}\" in a call", k));
        if (!c.contains("operation") || !c["operation"].is_string()) {
            ctx.Error("a call needs an \"operation\" name");
            continue;
        }
        call.operation = c["operation"].get<std::string>();
        if (c.contains("component")) {
            if (!c["component"].is_string())
                ctx.Error("\"component\" must be a type name");
            else
                call.component = c["component"].get<std::string>();
            // The null arguments ask only whether the operation exists, as there is no instance
            // yet. "SetEnabled" is accepted without being looked up in the type.
            const TypeInfo* t = TypeRegistry::Find(call.component);
            if (!t)
                ctx.Error(fmt::format("unknown component type \"{}\"", call.component));
            else if (call.operation != "SetEnabled" && !t->FindOperation(call.operation, nullptr, nullptr))
                ctx.Error(fmt::format("{} has no operation \"{}\"", call.component, call.operation));
        }
        if (c.contains("argument")) {
            const json& a = c["argument"];
            call.hasArgument = true;
            // The order decides the stored type: is_number is also true for integers, so they are
            // tested first. An argument of 3 becomes an int and 3.0 becomes a float.
            if (a.is_boolean())
                call.argument = Value(a.get<bool>());
            else if (a.is_number_integer()) {
                int64_t v = 0;
                if (JsonToInteger(a, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
                    call.argument = Value(static_cast<int>(v));
                else
                    ctx.Error(fmt::format("argument {} is out of range for an integer", a.dump()));
            } else if (a.is_number()) {
                float v = 0;
                if (JsonToFloat(a, v))
                    call.argument = Value(v);
                else
                    ctx.Error(fmt::format("argument {} is out of range for a float", a.dump()));
            } else if (a.is_string())
                call.argument = Value(a.get<std::string>());
            else if (a.is_object() && a.contains("ref")) {
                std::string path, comp;
                int id = 0;
                bool isNull = false, ok = true;
                ReadObjectRef(a, ctx, path, comp, id, isNull, ok);
                // A null reference leaves the default argument, with hasArgument still true.
                // Otherwise the callback stores the object itself when no component was named, or
                // that component of it.
                if (ok && !isNull)
                    ctx.AddRef(id, path, comp,
                               [&call](SceneObject* o, const std::string& cn, std::string& err) {
                                   Object* target = o;
                                   if (!cn.empty()) {
                                       target = o->GetComponent(cn);
                                       if (!target) {
                                           err = fmt::format("object \"{}\" has no {}", o->name(), cn);
                                           return false;
                                       }
                                   }
                                   call.argument = Value(target);
                                   return true;
                               });
            } else
                ctx.Error("an argument is a boolean, number, string or reference");
        }
        if (!c.contains("target")) {
            ctx.Error("a call needs a \"target\" reference");
            continue;
        }
        std::string path, comp;
        int id = 0;
        bool isNull = false, ok = true;
        ReadObjectRef(c["target"], ctx, path, comp, id, isNull, ok);
        // The target is stored as the object, hence the empty component name; which component to
        // call comes from the call's own "component" key.
        if (ok && !isNull)
            ctx.AddRef(id, path, "", [&call](SceneObject* o, const std::string&, std::string&) {
                call.target = Ref<SceneObject>(o);
                return true;
            });
    }
    // Bad calls use continue rather than return, so the loop always reaches this and the caller
    // gets its path back.
    ctx.field = base;
}

// Targets are written as object names and arguments as descriptive text. ReadObjectRef expects an
// object with a "ref" id, so this output is not the form ReadSceneEvent takes.
json WriteSceneEvent(const SceneEvent& e) {
    json a = json::array();
    for (const auto& c : e.calls)
        a.push_back({{"target", c.target ? json(c.target->name()) : json(nullptr)},
                     {"component", c.component},
                     {"operation", c.operation},
                     {"argument", c.hasArgument ? c.argument.Describe() : std::string()}});
    return a;
}

// Driven by the keys in the JSON, not by the type's fields: a field that the data omits keeps its
// current value. An unknown key is reported and the rest are still read.
void ReadFields(const TypeInfo& type, void* self, const json& j, LoadContext& ctx,
                std::initializer_list<const char*> skip) {
    // The field's path is made in place, over the base, so a scene's thousands of fields cost no
    // string of their own (it is only read by error messages).
    const std::size_t base = ctx.field.size();
    for (auto& [key, value] : j.items()) {
        bool skipped = false;
        for (const char* s : skip)
            if (key == s) skipped = true;
        if (skipped || (!key.empty() && key[0] == '$')) continue; // "$comment" and friends
        void* owner = nullptr;
        // A field may belong to a base whose part lies at another address than `self`, so read
        // gets the `owner` found here.
        const FieldInfo* f = type.FindField(key, self, &owner);
        // Cuts off the previous key first. With base "light", "light.color" shrinks to "light" and
        // then grows to "light.range"; at the top level the base is empty and no dot is added.
        ctx.field.resize(base);
        if (base) ctx.field += '.';
        ctx.field += key;
        if (!f) {
            ctx.Error(fmt::format("{} has no field \"{}\"", type.name, key));
            continue;
        }
        f->read(owner, value, ctx);
    }
    ctx.field.resize(base);
}

// Copies reflected fields only. Anything else, including a base missing from the registry, stays
// as it is in `dst`. The const_cast is there because adjust takes a plain pointer; the source goes
// to copy as const.
void CopyFields(const TypeInfo& type, void* dst, const void* src, CloneContext& ctx) {
    // Walk the type and its bases with both pointers adjusted alike.
    for (const auto& b : type.bases)
        if (const TypeInfo* bt = TypeRegistry::Find(b.type))
            CopyFields(*bt, b.adjust(dst), b.adjust(const_cast<void*>(src)), ctx);
    for (const auto& f : type.fields)
        f.copy(dst, src, ctx);
}

json WriteFields(const TypeInfo& type, const void* self) {
    json out;
    WriteFields(type, self, out);
    return out;
}

// Flattens inherited fields into one object. Bases go first, so a field of the type itself
// replaces an inherited one of the same name. Starting from an empty object makes a type without
// fields yield {} and not null.
void WriteFields(const TypeInfo& type, const void* self, json& out) {
    out = json::object();
    for (const auto& b : type.bases)
        if (const TypeInfo* bt = TypeRegistry::Find(b.type)) {
            json inner = WriteFields(*bt, b.adjust(const_cast<void*>(self)));
            for (auto& [k, v] : inner.items())
                out[k] = v;
        }
    for (const auto& f : type.fields) {
        json value;
        f.write(self, value);
        out[f.name] = std::move(value);
    }
}

// As in the other single-value readers here, a value of the wrong kind is reported and `out` keeps
// what it had.
void ReadField(bool& out, const json& j, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.Error(fmt::format("expected true or false, found {}", JsonTypeName(j)));
    out = j.get<bool>();
}

void ReadField(float& out, const json& j, LoadContext& ctx) {
    if (!j.is_number()) return ctx.Error(fmt::format("expected a number, found {}", JsonTypeName(j)));
    if (!JsonToFloat(j, out)) ctx.Error(fmt::format("{} is out of range for a float", j.dump()));
}
void ReadField(double& out, const json& j, LoadContext& ctx) {
    if (!j.is_number()) return ctx.Error(fmt::format("expected a number, found {}", JsonTypeName(j)));
    if (!std::isfinite(j.get<double>())) return ctx.Error("expected a finite number");
    out = j.get<double>();
}

void ReadField(std::string& out, const json& j, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Error(fmt::format("expected a string, found {}", JsonTypeName(j)));
    out = j.get<std::string>();
}

// Goes through a local array so that a list with a bad second number cannot change only x.
void ReadField(Vector2& out, const json& j, LoadContext& ctx) {
    float v[2];
    if (ReadFloats(j, v, 2, ctx)) out = {v[0], v[1]};
}
void ReadField(Vector3& out, const json& j, LoadContext& ctx) {
    float v[3];
    if (ReadFloats(j, v, 3, ctx)) out = {v[0], v[1], v[2]};
}
void ReadField(Vector4& out, const json& j, LoadContext& ctx) {
    float v[4];
    if (ReadFloats(j, v, 4, ctx)) out = {v[0], v[1], v[2], v[3]};
}
// Rotations are authored as three Euler angles, not four quaternion components; WriteField for
// Quaternion writes the same form.
void ReadField(Quaternion& out, const json& j, LoadContext& ctx) {
    float v[3];
    if (ReadFloats(j, v, 3, ctx)) out = Quaternion::Euler(v[0], v[1], v[2]);
}

// Accepts "#" followed by hex digits, a colour name, or a list of three or four numbers. An empty
// string is looked up as a name.
void ReadField(Color& out, const json& j, LoadContext& ctx) {
    if (j.is_string()) {
        auto s = j.get<std::string>();
        auto c = s.size() && s[0] == '#' ? Color::FromHex(s) : Color::FromName(s);
        if (!c) return ctx.Error(fmt::format("\"{}\" is not a colour", s));
        out = *c;
        return;
    }
    float v[4] = {0, 0, 0, 1};
    // Three numbers mean an opaque colour. Other lengths go to the four-number read, so a list of
    // two is reported as needing four.
    if (j.is_array() && j.size() == 3) {
        if (ReadFloats(j, v, 3, ctx)) out = {v[0], v[1], v[2], 1.0f};
    } else if (ReadFloats(j, v, 4, ctx)) {
        out = {v[0], v[1], v[2], v[3]};
    }
}

// A bare number is the mask itself, while numbers inside a list are layer indices. [0, 3] gives 1
// | 8 = 9, and an empty list gives 0.
void ReadField(LayerMask& out, const json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        int64_t v = 0;
        if (!JsonToInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
            return ctx.Error(fmt::format("{} is out of range for a layer mask", j.dump()));
        out.value = static_cast<int>(v);
    } else if (j.is_array()) {
        out.value = 0;
        for (auto& n : j) {
            int64_t number = -1;
            int l = n.is_string()
                        ? Layers::NameToLayer(n.get<std::string>())
                        : (n.is_number_integer() && JsonToInteger(n, 0, 31, number) ? static_cast<int>(number)
                                                                                    : -1);
            if (l < 0 || l > 31) return ctx.Error(fmt::format("{} is not a layer", n.dump()));
            out.value |= 1 << l;
        }
    } else {
        ctx.Error("expected a layer mask (number or list of layer names)");
    }
}

// Whole floats pass, so 3.0 reads as 3 while 3.5 is refused. Wrong kind and wrong range get
// separate messages, the latter naming both limits.
bool ReadInteger(int64_t& out, const json& j, LoadContext& ctx, int64_t lo, int64_t hi) {
    // Infinity equals its own floor, so the fraction test alone would let it through.
    if (!j.is_number() || (j.is_number_float() && !std::isfinite(j.get<double>())) ||
        (j.is_number_float() && j.get<double>() != std::floor(j.get<double>()))) {
        ctx.Error(fmt::format("expected an integer, found {}", JsonTypeName(j)));
        return false;
    }
    if (!JsonToInteger(j, lo, hi, out)) {
        ctx.Error(fmt::format("{} is out of range: an integer from {} to {}", j.dump(), lo, hi));
        return false;
    }
    return true;
}

// Names must match exactly. Numbers are taken without checking that a name exists for them, which
// also lets values written by WriteEnum as plain numbers load again.
bool ReadEnum(int& out, const TypeInfo* t, const json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        int64_t v = 0;
        if (!JsonToInteger(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v)) {
            ctx.Error(fmt::format("{} is out of range for an enum", j.dump()));
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_string() && t) {
        const std::string& name = j.get_ref<const std::string&>();
        for (auto& [n, v] : t->enumValues)
            if (n == name) {
                out = v;
                return true;
            }
        ctx.Error(fmt::format("\"{}\" is not a value of {}", name, t->name));
        return false;
    }
    ctx.Error(fmt::format("expected an enum name or number, found {}", JsonTypeName(j)));
    return false;
}

// False means either null or an error; only `isNull` tells them apart, and null is not reported.
bool ReadAssetRef(std::string& path, bool& isNull, const json& j, LoadContext& ctx) {
    isNull = j.is_null();
    if (isNull) return false;
    if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) {
        ctx.Error("expected {\"asset\": \"path\"} or null");
        return false;
    }
    path = j["asset"].get<std::string>();
    return true;
}

// Returns -1 for a value that is not a list, keeping that distinct from 0 for an empty one.
int64_t ReadListSize(const json& j, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error(fmt::format("expected a list, found {}", JsonTypeName(j)));
        return -1;
    }
    return static_cast<int64_t>(j.size());
}

// There is no bounds check: `i` must be below the size ReadListSize returned.
const json& JsonElement(const json& list, size_t i) {
    return list[i];
}

// The null test has to come first, since the second message uses the type's name. `cppName` serves
// only when there is no reflected type to name.
bool ReadStructStart(const TypeInfo* t, const char* cppName, const json& j, LoadContext& ctx) {
    if (!t) {
        ctx.Error(fmt::format("field type {} is not reflected", cppName));
        return false;
    }
    if (!j.is_object()) {
        ctx.Error(fmt::format("expected an object of {}", t->name));
        return false;
    }
    return true;
}

std::string ElementField(const std::string& base, size_t i) {
    return fmt::format("{}[{}]", base, i);
}

// Builds the same text as ElementField, such as "keys[2]", but reuses the buffer of `field`.
// `base` must be a separate string: passing `field` itself would pile up indices, as in
// "keys[0][1]".
void SetElementField(std::string& field, const std::string& base, size_t i) {
    // Every element of every list read passes here: no formatter, no new string once the first fits.
    char digits[24];
    // The largest 64-bit index has 20 digits, so the buffer suffices and the result needs no error
    // check.
    const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    field.assign(base);
    field += '[';
    field.append(digits, end);
    field += ']';
}

// An empty name means the reference named no component, so the message points to the field's own
// type.
std::string MissingComponentError(const SceneObject& o, const std::string& comp) {
    return fmt::format("object \"{}\" has no component {}", o.name(),
                       comp.empty() ? std::string("of the field's type") : comp);
}

void WriteField(bool v, json& out) {
    out = v;
}
void WriteField(int64_t v, json& out) {
    out = v;
}
void WriteField(uint64_t v, json& out) {
    out = v;
}
void WriteField(float v, json& out) {
    out = v;
}
void WriteField(double v, json& out) {
    out = v;
}
void WriteField(const std::string& v, json& out) {
    out = v;
}
void WriteField(Vector2 v, json& out) {
    out = json::array({v.x, v.y});
}
void WriteField(Vector3 v, json& out) {
    out = json::array({v.x, v.y, v.z});
}
void WriteField(Vector4 v, json& out) {
    out = json::array({v.x, v.y, v.z, v.w});
}
void WriteField(const Quaternion& v, json& out) {
    Vector3 e = v.EulerAngles();
    out = json::array({e.x, e.y, e.z});
}
// Alpha is written even when it is 1, so the list has four entries and reads back through the
// longer form.
void WriteField(const Color& v, json& out) {
    out = json::array({v.r, v.g, v.b, v.a});
}
// Written as the raw mask number, which ReadField takes as a mask and not as a layer index.
void WriteField(LayerMask v, json& out) {
    out = v.value;
}
void WriteField(const SceneEvent& v, json& out) {
    out = WriteSceneEvent(v);
}

// Falls back to the number when the type is unknown or no name has this value. If two names share
// a value, the first registered is written.
void WriteEnum(const TypeInfo* t, int v, json& out) {
    if (t)
        for (auto& [n, x] : t->enumValues)
            if (x == v) {
                out = n;
                return;
            }
    out = v;
}

void WriteNull(json& out) {
    out = nullptr;
}

// This form holds a name and no "ref" id, so ReadObjectRef does not accept it.
void WriteObjectName(const std::string& name, json& out) {
    out = json{{"object", name}};
}

// Without a path, true still marks that an asset is set; ReadAssetRef accepts only a string there.
void WriteAssetRef(const std::string* path, json& out) {
    if (path)
        out = json{{"asset", *path}};
    else
        out = json{{"asset", true}};
}

// Makes an empty list come out as [] where an untouched json would stay null.
void WriteEmptyList(json& out) {
    out = json::array();
}

// The new element starts as null for the caller to fill. Use the reference before the next append,
// which may move the elements.
json& AppendElement(json& list) {
    list.push_back(nullptr);
    return list.back();
}

} // namespace engine

// Core value types that data files author; core itself knows nothing of reading them.
ENGINE_REFLECT(engine::Keyframe) {
    using engine::Keyframe;
    // These strings are the keys ReadFields matches, so renaming one makes existing data report an
    // unknown field.
    type.Field("time", &Keyframe::time);
    type.Field("value", &Keyframe::value);
    type.Field("inTangent", &Keyframe::inTangent);
    type.Field("outTangent", &Keyframe::outTangent);
}

// A curve is authored as an object with a "keys" list, not as a bare list.
ENGINE_REFLECT(engine::AnimationCurve) {
    type.Field("keys", &engine::AnimationCurve::keys);
}
