#pragma once

#include "engine/input/InputAction.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class InputActionAsset;

/// A named group of actions that are enabled and disabled together ("HoverCamera").
class InputActionMap {
public:
    const std::string& name() const { return _name; }
    InputActionAsset* asset() const { return _asset; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return _actions; }
    /// The action with this name or id; nullptr when there is none.
    InputAction* FindAction(const std::string& nameOrId) const;

    void Enable();
    void Disable();
    /// True while any of its actions is enabled.
    bool IsEnabled() const;

    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

private:
    friend class InputActionAsset;
    InputActionMap(InputActionAsset* asset, std::string name) : _asset(asset), _name(std::move(name)) {}

    InputActionAsset* _asset;
    std::string _name;
    std::vector<std::unique_ptr<InputAction>> _actions;
};

} // namespace engine
