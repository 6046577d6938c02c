#pragma once

#include "engine/core/Result.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControlScheme.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A set of action maps and control schemes built from a JSON description (docs/input-actions.md):
///
///     { "name": "Camera",
///       "maps": [ { "name": "HoverCamera",
///                   "actions": [ { "name": "Look", "type": "PassThrough", "expectedControlType": "Vector2"
///                   },
///                                { "name": "Up", "type": "Value", "expectedControlType": "Axis",
///                                  "initialStateCheck": true },
///                                { "name": "Jump", "type": "Button", "pressPoint": 0.5 } ],
///                   "bindings": [ { "action": "Look", "path": "<Gamepad>/rightStick", "groups": "Xbox" },
///                                 { "action": "Up", "path": "<Gamepad>/rightTrigger", "groups": ["Xbox"] },
///                                 { "action": "Jump", "path": "<Gamepad>/buttonSouth" } ] } ],
///       "controlSchemes": [ { "name": "Xbox", "bindingGroup": "Xbox",
///                             "devices": [ { "devicePath": "<Gamepad>", "isOptional": false } ] } ] }
///
/// Action types: "Value", "PassThrough", "Button". Expected control types: "Vector2" (alias "Stick"),
/// "Axis" (alias "Analog"), "Button" (alias "Digital"); a Vector2 action takes 2D controls only, Axis
/// and Button actions take axes and buttons. "initialStateCheck" defaults to true for Value actions and
/// false otherwise; "pressPoint" (0..1, default 0.5) is the actuation a button needs to count as pressed.
class InputActionAsset {
public:
    /// Builds the set, or says what is malformed, naming the source and the entry.
    static Result<std::unique_ptr<InputActionAsset>> FromJson(const nlohmann::json& description,
                                                              const std::string& source);
    static Result<std::unique_ptr<InputActionAsset>> Load(const std::string& path);

    const std::string& name() const { return _name; }
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return _maps; }
    const std::vector<InputControlScheme>& controlSchemes() const { return _schemes; }
    /// Index of the scheme with this name, -1 when there is none.
    int FindControlSchemeIndex(const std::string& name) const;
    InputActionMap* FindActionMap(const std::string& name) const;
    /// "Map/Action", an action name or an action id. Not found: nullptr, or std::invalid_argument when
    /// `throwIfNotFound`.
    InputAction* FindAction(const std::string& nameOrId, bool throwIfNotFound = false) const;
    bool Contains(const InputAction* action) const;
    /// Every binding, map by map and action by action.
    std::vector<InputBinding> bindings() const;
    /// Index (in bindings()) of the first binding `mask` matches, with its action; -1 and nullptr when none.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    /// Only bindings the mask matches drive actions (none: all bindings).
    void SetBindingMask(std::optional<InputBinding> mask) { _bindingMask = std::move(mask); }
    const std::optional<InputBinding>& bindingMask() const { return _bindingMask; }
    /// Only these pads (by id) drive actions (none: every connected pad).
    void SetDevices(std::optional<std::vector<int>> deviceIds) { _devices = std::move(deviceIds); }
    const std::optional<std::vector<int>>& devices() const { return _devices; }
    /// Applies a scheme: its binding group becomes the mask. False when there is no such scheme.
    bool SetControlScheme(const std::string& name);

    void Enable();
    void Disable();

    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

private:
    InputActionAsset() = default;

    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
    std::vector<InputControlScheme> _schemes;
    std::optional<InputBinding> _bindingMask;
    std::optional<std::vector<int>> _devices;
};

} // namespace engine
