/*
 * Builds action maps, actions, bindings and control schemes from JSON and answers lookups on them.
 * FromJson validates while it builds: the first problem returns an Error naming the source and the
 * place, and the partly built asset is released by its unique_ptr. Each map's actions are created
 * before its bindings, because bindings find their action by name. A chosen control scheme becomes
 * a binding mask, which InputAction::Read consults when it samples the pads.
 */
#include "engine/input/InputActionAsset.h"

#include "engine/core/JsonText.h"
#include "engine/core/Paths.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

namespace engine {

namespace {
using nlohmann::json;

// The slash belongs to the prefix, so what follows it is the bare control name.
constexpr const char* kGamepadPrefix = "<Gamepad>/";

// Matching is case-sensitive, and out keeps its earlier value when the result is false.
bool ParseActionType(const std::string& s, InputActionType& out) {
    if (s == "Value")
        out = InputActionType::Value;
    else if (s == "PassThrough")
        out = InputActionType::PassThrough;
    else if (s == "Button")
        out = InputActionType::Button;
    else
        return false;
    return true;
}

// Each type has two accepted spellings. As in ParseActionType, out is untouched on failure.
bool ParseControlType(const std::string& s, InputControlType& out) {
    if (s == "Vector2" || s == "Stick")
        out = InputControlType::Vector2;
    else if (s == "Axis" || s == "Analog")
        out = InputControlType::Axis;
    else if (s == "Button" || s == "Digital")
        out = InputControlType::Button;
    else
        return false;
    return true;
}

// A Vector2 action needs a 2D control; axes and buttons feed each other (a trigger can be a button).
bool Compatible(InputControlType expected, InputControlType control) {
    // The rule holds both ways: a 2D control cannot drive an Axis or Button action either, since
    // there is no single axis to read from it.
    if (expected == InputControlType::Vector2) return control == InputControlType::Vector2;
    return control != InputControlType::Vector2;
}

// Rejecting unknown keys turns a misspelled optional key into an error instead of a silent
// default. The first unknown key is reported. The value must be an object, because key() throws
// when iterating an array, so callers test is_object first.
bool OnlyKeys(const json& j, std::initializer_list<const char*> keys, std::string& unknown) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : keys)
            if (it.key() == k) ok = true;
        if (!ok) {
            unknown = it.key();
            return false;
        }
    }
    return true;
}

bool ParseGroups(const json& g, std::vector<std::string>& out) {
    auto add = [&](const std::string& text) {
        size_t start = 0;
        // For "Pad;;Touch" the first pass takes 0 to 3, the second finds start and end both at 4
        // and adds nothing, and the third takes 5 to 10. Start then becomes 11, past the size of
        // 10, and the loop ends. Empty pieces and a trailing separator are thus skipped, and an
        // empty string gives no groups.
        while (start <= text.size()) {
            size_t end = text.find(';', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) out.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    };
    if (g.is_string()) {
        add(g.get<std::string>());
        return true;
    }
    if (!g.is_array()) return false;
    for (const auto& s : g) {
        // List entries are taken whole: a ';' inside one does not split it, and an empty entry is
        // an error rather than skipped. Entries added before a failure stay in out, which is
        // harmless to the caller because it abandons the load.
        if (!s.is_string() || s.get<std::string>().empty()) return false;
        out.push_back(s.get<std::string>());
    }
    return true;
}
} // namespace

Result<std::unique_ptr<InputActionAsset>> InputActionAsset::Load(const std::string& path) {
    std::string text;
    if (!Paths::ReadFile(path, text)) return Error{path + ": cannot read the input actions"};
    // A syntax error shows up as a discarded value, which has to be tested before FromJson looks
    // inside.
    auto j = TryParseJson(text);
    if (j.is_discarded()) return Error{path + ": not valid JSON"};
    // The path doubles as the source name at the front of each validation message.
    return FromJson(j, path);
}

Result<std::unique_ptr<InputActionAsset>> InputActionAsset::FromJson(const json& j,
                                                                     const std::string& source) {
    // Tracks the element being read. The lambda captures it by reference, so each loop must update
    // it before its first check, or an error would point at the previous element. A message looks
    // like: file: maps[0] "Play": actions[2]: an action needs a "name".
    std::string where;
    auto fail = [&](const std::string& why) {
        return Error{where.empty() ? fmt::format("{}: {}", source, why)
                                   : fmt::format("{}: {}: {}", source, where, why)};
    };
    std::string unknown;
    // The contains test must precede the lookup, since operator[] on a const json object has
    // undefined behavior for a missing key. The same order is used for the optional keys below.
    if (!j.is_object() || !j.contains("maps") || !j["maps"].is_array())
        return fail("expected {\"maps\": [...]} with the action maps");
    if (!OnlyKeys(j, {"name", "maps", "controlSchemes"}, unknown))
        return fail("unknown key \"" + unknown + "\"");
    if (j.contains("name") && !j["name"].is_string()) return fail("\"name\" is a string");

    auto asset = std::unique_ptr<InputActionAsset>(new InputActionAsset());
    asset->_name = j.value("name", std::string());
    // Both sets span the whole document: map names and action ids must be unique across it, while
    // action names need to be unique just within their map.
    std::set<std::string> mapNames, ids;
    const auto& maps = j["maps"];
    for (size_t mi = 0; mi < maps.size(); ++mi) {
        const auto& m = maps[mi];
        where = fmt::format("maps[{}]", mi);
        if (!m.is_object()) return fail("a map is an object");
        if (!OnlyKeys(m, {"name", "actions", "bindings"}, unknown))
            return fail("unknown key \"" + unknown + "\"");
        if (!m.contains("name") || !m["name"].is_string() || m["name"].get<std::string>().empty())
            return fail("a map needs a \"name\"");
        std::string mapName = m["name"].get<std::string>();
        if (!mapNames.insert(mapName).second) return fail("two maps are called \"" + mapName + "\"");
        if (!m.contains("actions") || !m["actions"].is_array()) return fail("\"actions\" is a list");
        // The map gets a raw pointer back to its asset. The asset lives on the heap, so that
        // address stays the same when the unique_ptr is moved to the caller.
        auto map = std::unique_ptr<InputActionMap>(new InputActionMap(asset.get(), mapName));

        const auto& actions = m["actions"];
        for (size_t ai = 0; ai < actions.size(); ++ai) {
            const auto& a = actions[ai];
            where = fmt::format("maps[{}] \"{}\": actions[{}]", mi, mapName, ai);
            if (!a.is_object()) return fail("an action is an object");
            if (!OnlyKeys(a, {"name", "id", "type", "expectedControlType", "initialStateCheck", "pressPoint"},
                          unknown))
                return fail("unknown key \"" + unknown + "\"");
            if (!a.contains("name") || !a["name"].is_string() || a["name"].get<std::string>().empty())
                return fail("an action needs a \"name\"");
            std::string name = a["name"].get<std::string>();
            // Asks the map under construction, so the clash is with an action listed earlier.
            if (map->FindAction(name)) return fail("two actions are called \"" + name + "\"");
            std::string id;
            // Ids are optional. A missing one stays empty and is not entered in the set, so
            // several actions may go without.
            if (a.contains("id")) {
                if (!a["id"].is_string() || a["id"].get<std::string>().empty())
                    return fail("\"id\" is a string");
                id = a["id"].get<std::string>();
                if (!ids.insert(id).second) return fail("the id \"" + id + "\" is used twice");
            }
            // Parsing happens inside the condition below, so an absent key leaves this default in
            // place.
            InputActionType type = InputActionType::Value;
            if (a.contains("type") &&
                (!a["type"].is_string() || !ParseActionType(a["type"].get<std::string>(), type)))
                return fail("\"type\" is Value, PassThrough or Button");
            // This default serves Button actions alone. The other types must state a control type,
            // because whether they deliver a float or a Vector2 cannot be told from the type.
            InputControlType expected = InputControlType::Button;
            if (a.contains("expectedControlType")) {
                if (!a["expectedControlType"].is_string() ||
                    !ParseControlType(a["expectedControlType"].get<std::string>(), expected))
                    return fail("\"expectedControlType\" is Vector2, Axis or Button");
            } else if (type != InputActionType::Button) {
                return fail("a Value or PassThrough action needs an \"expectedControlType\"");
            }
            // By default a Value action reports a control already held when it is enabled, while
            // PassThrough and Button actions wait for it to change.
            bool initialCheck = type == InputActionType::Value;
            if (a.contains("initialStateCheck")) {
                if (!a["initialStateCheck"].is_boolean())
                    return fail("\"initialStateCheck\" is true or false");
                initialCheck = a["initialStateCheck"].get<bool>();
            }
            float pressPoint = 0.5f;
            if (a.contains("pressPoint")) {
                // Zero is refused because Evaluate would misbehave with it: a resting control
                // satisfies actuation >= 0 and starts the action, and no actuation is below 0 *
                // 0.75, so it would never be canceled.
                if (!a["pressPoint"].is_number() || a["pressPoint"].get<double>() <= 0 ||
                    a["pressPoint"].get<double>() > 1)
                    return fail("\"pressPoint\" is a number above 0, at most 1");
                pressPoint = a["pressPoint"].get<float>();
            }
            // The InputAction constructor is private and open to this class as a friend, which
            // rules out make_unique. Holding actions by pointer also keeps their addresses fixed
            // as the list grows.
            map->_actions.push_back(std::unique_ptr<InputAction>(
                new InputAction(map.get(), name, id, type, expected, initialCheck, pressPoint)));
        }

        // Bindings are optional; an action without them is valid and reads as idle.
        if (m.contains("bindings")) {
            if (!m["bindings"].is_array()) return fail("\"bindings\" is a list");
            const auto& bindings = m["bindings"];
            for (size_t bi = 0; bi < bindings.size(); ++bi) {
                const auto& b = bindings[bi];
                where = fmt::format("maps[{}] \"{}\": bindings[{}]", mi, mapName, bi);
                if (!b.is_object()) return fail("a binding is an object");
                if (!OnlyKeys(b, {"action", "path", "groups"}, unknown))
                    return fail("unknown key \"" + unknown + "\"");
                if (!b.contains("action") || !b["action"].is_string())
                    return fail("a binding names its \"action\"");
                InputAction* action = map->FindAction(b["action"].get<std::string>());
                if (!action) return fail("no action \"" + b["action"].get<std::string>() + "\" in this map");
                if (!b.contains("path") || !b["path"].is_string()) return fail("a binding needs a \"path\"");
                InputBinding binding;
                binding.path = b["path"].get<std::string>();
                binding.action = action->name();
                // A backward search from position 0 can match at the start and nowhere else,
                // making this a prefix test. "<Gamepad>/leftStick" hands "leftStick" to
                // ControlFromName. A path with another prefix never reaches that call, so it ends
                // in the same error as an unknown control.
                if (binding.path.rfind(kGamepadPrefix, 0) == 0)
                    binding.control =
                        Gamepad::ControlFromName(binding.path.substr(std::string(kGamepadPrefix).size()));
                if (binding.control == GamepadControl::None)
                    return fail("unknown control path \"" + binding.path + "\" (expected <Gamepad>/control)");
                // Checked at load so that Read can pick ReadVector2 or ReadAxis from the action's
                // expected type without looking at each control.
                if (!Compatible(action->expectedControlType(), Gamepad::TypeOf(binding.control)))
                    return fail(fmt::format(
                        "\"{}\" cannot drive the action \"{}\", which expects a different kind of control",
                        binding.path, action->name()));
                if (b.contains("groups") && !ParseGroups(b["groups"], binding.groups))
                    return fail("\"groups\" is a string (groups separated by ';') or a list of strings");
                // Document order is kept and matters later: it settles ties in Read and defines
                // the index FindBinding returns.
                action->_bindings.push_back(std::move(binding));
            }
        }
        // A map joins the asset after all its actions and bindings have passed.
        asset->_maps.push_back(std::move(map));
    }

    if (j.contains("controlSchemes")) {
        // The location still names the last element of the maps loop, so it is cleared to keep
        // this top-level error from blaming a map.
        if (!j["controlSchemes"].is_array()) {
            where.clear();
            return fail("\"controlSchemes\" is a list");
        }
        const auto& schemes = j["controlSchemes"];
        for (size_t si = 0; si < schemes.size(); ++si) {
            const auto& s = schemes[si];
            where = fmt::format("controlSchemes[{}]", si);
            if (!s.is_object()) return fail("a control scheme is an object");
            if (!OnlyKeys(s, {"name", "bindingGroup", "devices"}, unknown))
                return fail("unknown key \"" + unknown + "\"");
            if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
                return fail("a control scheme needs a \"name\"");
            InputControlScheme scheme;
            scheme.name = s["name"].get<std::string>();
            // The new scheme is not in the list yet, so a match means an earlier one has the same
            // name. This keeps lookup by name unambiguous.
            if (asset->FindControlSchemeIndex(scheme.name) >= 0)
                return fail("two control schemes are called \"" + scheme.name + "\"");
            // A scheme without a "bindingGroup" selects the bindings whose group carries its own
            // name: scheme "Pad" uses group "Pad".
            scheme.bindingGroup = scheme.name;
            if (s.contains("bindingGroup")) {
                if (!s["bindingGroup"].is_string() || s["bindingGroup"].get<std::string>().empty())
                    return fail("\"bindingGroup\" is a string");
                scheme.bindingGroup = s["bindingGroup"].get<std::string>();
            }
            if (s.contains("devices")) {
                if (!s["devices"].is_array()) return fail("\"devices\" is a list");
                for (const auto& d : s["devices"]) {
                    if (!d.is_object() || !d.contains("devicePath") || !d["devicePath"].is_string())
                        return fail("a device is {\"devicePath\": \"<Gamepad>\", \"isOptional\": false}");
                    if (!OnlyKeys(d, {"devicePath", "isOptional"}, unknown))
                        return fail("unknown key \"" + unknown + "\"");
                    InputControlScheme::DeviceRequirement r;
                    r.devicePath = d["devicePath"].get<std::string>();
                    // Gamepads are the one device kind accepted, matching the one prefix accepted
                    // in binding paths.
                    if (r.devicePath != "<Gamepad>") return fail("unknown device \"" + r.devicePath + "\"");
                    if (d.contains("isOptional")) {
                        if (!d["isOptional"].is_boolean()) return fail("\"isOptional\" is true or false");
                        r.isOptional = d["isOptional"].get<bool>();
                    }
                    scheme.deviceRequirements.push_back(r);
                }
            }
            asset->_schemes.push_back(std::move(scheme));
        }
    }
    return asset;
}

int InputActionAsset::FindControlSchemeIndex(const std::string& name) const {
    for (size_t i = 0; i < _schemes.size(); ++i)
        if (_schemes[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer stays owned by the asset and must not outlive it.
InputActionMap* InputActionAsset::FindActionMap(const std::string& name) const {
    for (const auto& m : _maps)
        if (m->name() == name) return m.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(const std::string& nameOrId, bool throwIfNotFound) const {
    InputAction* found = nullptr;
    // The first slash separates map from action, so "Play/Jump" looks for "Jump" in "Play" alone.
    // An unknown map leaves found null and ends like an unknown action.
    if (auto slash = nameOrId.find('/'); slash != std::string::npos) {
        if (InputActionMap* m = FindActionMap(nameOrId.substr(0, slash)))
            found = m->FindAction(nameOrId.substr(slash + 1));
    } else {
        // Action names may repeat across maps, so without a map name the first map in document
        // order that has a match wins.
        for (const auto& m : _maps)
            if ((found = m->FindAction(nameOrId))) break;
    }
    if (!found && throwIfNotFound)
        throw std::invalid_argument("no input action \"" + nameOrId + "\" in \"" + _name + "\"");
    return found;
}

bool InputActionAsset::Contains(const InputAction* action) const {
    // Compares the owner by address instead of searching by name, so an action of the same name in
    // another asset does not count.
    return action && action->actionMap() && action->actionMap()->asset() == this;
}

std::vector<InputBinding> InputActionAsset::bindings() const {
    std::vector<InputBinding> out;
    // FindBinding walks maps, actions and bindings in this same order, so its result indexes this
    // list. Change both together.
    for (const auto& m : _maps)
        for (const auto& a : m->actions())
            for (const auto& b : a->bindings())
                out.push_back(b);
    return out;
}

int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    int index = 0;
    for (const auto& m : _maps)
        for (const auto& a : m->actions())
            for (const auto& b : a->bindings()) {
                if (b.Matches(mask)) {
                    action = a.get();
                    return index;
                }
                // The count runs on across actions and maps: if the first action has two bindings,
                // the second action's first binding has index 2.
                ++index;
            }
    action = nullptr;
    return -1;
}

bool InputActionAsset::SetControlScheme(const std::string& name) {
    int i = FindControlSchemeIndex(name);
    if (i < 0) return false;
    // Actions stay enabled and meet the new mask at their next Read. A held Value action whose
    // sole control is now masked out reads zero and is canceled. The scheme's device requirements
    // play no part here, and an unknown name leaves the old mask in place.
    _bindingMask = InputBinding::MaskByGroup(_schemes[i].bindingGroup);
    return true;
}

void InputActionAsset::Enable() {
    for (const auto& m : _maps)
        m->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& m : _maps)
        m->Disable();
}

} // namespace engine
